// Saves: a full save of a busy scene (a new snapshot, its trailer, the atomic write) against
// writing, flushing and renaming the same bytes alone; and a load of that save (checked, then
// the scene rebuilt with its pictures already in their slots).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "graphics/compose.h"
#include "paired.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/labels.h"
#include "shell/command_sets.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "system/saves.h"

namespace talemill {
namespace {

// A 24-bit BMP of w x h in one colour.
std::string Bmp(int w, int h, uint32_t rgb) {
  const int row = (w * 3 + 3) & ~3;
  const uint32_t size = 54 + static_cast<uint32_t>(row * h);
  std::string b(size, '\0');
  auto put = [&b](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4), put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put(54 + static_cast<size_t>(y * row + x * 3), rgb, 3);
  }
  return b;
}

// The busiest scene the demo makes, and more: a background, three characters, a hundred
// sprites, every local variable and string set, a loop and two subroutines on the stack.
struct BusyScene {
  std::unique_ptr<platform::Platform> backEnd;
  std::unique_ptr<EngineState> st;
  std::string folder = platform::MakeTempFolder();

  BusyScene() {
    platform::WriteFileAtomic(folder + "/bg.bmp", Bmp(640, 480, 0x336699));
    platform::WriteFileAtomic(folder + "/ch.bmp", Bmp(200, 400, 0xCC8844));
    platform::WriteFileAtomic(folder + "/sp.bmp", Bmp(64, 64, 0x22AA22));
    platform::Options opts;
    opts.headless = true;
    opts.transcriptFile = "/dev/null";
    opts.maxMs = ~uint64_t{0};
    std::string error;
    backEnd = platform::CreateHeadless(opts, error);
    st = std::make_unique<EngineState>();
    st->platform = backEnd.get();
    st->shell.gameDir = folder;
    InstallEngine(*st);
    SoundStartUp(*st, true, "");
    RegisterAllCommands(*st);
    std::string script = "*define\ngame\n*start\n";
    for (int i = 0; i < 200; ++i) script += "mov %" + std::to_string(i) + "," + std::to_string(i * 7) + "\n";
    script += "*scene\nend\n";
    st->ScriptText = script;
    st->ScriptLength = static_cast<int>(script.size());
    st->FileEndTable.fill(16777215);
    BuildLabelTable(*st);
    InitGraphics(*st);
    GotoLabel(*st, "scene");
    // The scene, as the commands would leave it.
    LoadBackground();
    for (int i = 0; i < 200; ++i) {
      st->script.numVars[static_cast<size_t>(i)] = i * 7;
      st->script.strVars[static_cast<size_t>(i)] = "\x82\xa0 string variable " + std::to_string(i);
    }
    st->script.frames.resize(3);
    st->script.frames[1].kind = FrameKind::ForLoop;
    st->script.callDepth = 6;
  }
  ~BusyScene() { platform::RemoveTree(folder); }

  void LoadBackground() {
    std::string script;
    GraphicsState& g = st->graphics;
    g.backgroundName = "bg.bmp";
    for (int p = 0; p < 3; ++p) g.characters[static_cast<size_t>(p)].tag = "ch.bmp";
    for (int n = 0; n < 100; ++n) {
      g.slots[static_cast<size_t>(n)].tag = ":c;sp.bmp";
      g.slots[static_cast<size_t>(n)].visible = true;
      g.slots[static_cast<size_t>(n)].x = n * 6;
    }
  }
};

struct SaveWork {
  BusyScene scene;
  void Step() {
    TakeSnapshot(*scene.st);
    SaveToSlot(*scene.st, 1);
  }
};

struct WriteFsyncRenameWork {
  BusyScene scene;
  std::string bytes, path;
  WriteFsyncRenameWork() {
    SaveToSlot(*scene.st, 2);
    platform::ReadWholeFile(scene.folder + "/save2.dat", bytes);
    path = scene.folder + "/plain.dat";
  }
  void Step() { platform::WriteFileAtomic(path, bytes); }
};

struct LoadWork {
  BusyScene scene;
  LoadWork() {
    TakeSnapshot(*scene.st);
    SaveToSlot(*scene.st, 1);
    LoadFromSlot(*scene.st, 1);  // the pictures come into their slots once
  }
  void Step() { LoadFromSlot(*scene.st, 1); }
};

void BM_SaveGame(benchmark::State& state) { bench::RunSteps<SaveWork>(state); }
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_WriteFsyncRename(benchmark::State& state) { bench::RunSteps<WriteFsyncRenameWork>(state); }
BENCHMARK(BM_WriteFsyncRename)->Unit(benchmark::kMillisecond);

// The goal's measure: the save and the bare write in turn (see paired.h).
void BM_SaveGameVsWriteFsyncRename(benchmark::State& state) {
  bench::RunPairedSteps<SaveWork, WriteFsyncRenameWork>(state);
}
BENCHMARK(BM_SaveGameVsWriteFsyncRename)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) { bench::RunSteps<LoadWork>(state); }
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talemill
