// Script interpreter speed: the label table against a plain newline scan of the same text, and
// one expression read.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include <lua.hpp>

#include "core/engine_state.h"
#include "core/pending_work.h"
#include "graphics/compose.h"
#include "paired.h"
#include "platform/platform.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/readers.h"
#include "shell/command_sets.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "system/read_history.h"
#include "system/saves.h"

namespace talemill {
namespace {

// About 10 MB of script: 10,000 labels, each followed by lines of commands and text.
const std::string& LabelScript() {
  static const std::string text = [] {
    std::string s;
    s.reserve(10u << 20);
    const std::string body =
        "mov %1,%2+3 : add %4,5\n"
        "\x82\xb1\x82\xea\x82\xcd\x83\x65\x83\x58\x83\x67\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42@\n"
        "  if %0 == 1 goto *label_1\n"
        "; a comment line that is a little longer than the others, to be skipped\n";
    int labels = 0;
    while (labels < 10000) {
      s += "*label_" + std::to_string(labels++) + "\n";
      for (int i = 0; i < 10; ++i) s += body;
    }
    while (s.size() < (10u << 20)) s += body;
    return s;
  }();
  return text;
}

void BM_ScanNewlines(benchmark::State& state) {
  const std::string& text = LabelScript();
  for (auto _ : state) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    int lines = 0;
    while (const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
      p = static_cast<const char*>(nl) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanNewlines)->Unit(benchmark::kMillisecond);

void BM_LabelTable(benchmark::State& state) {
  auto st = std::make_unique<EngineState>();
  st->ScriptText = LabelScript();
  for (auto _ : state) {
    BuildLabelTable(*st);
    benchmark::DoNotOptimize(st->script.labels.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(st->ScriptText.size()));
}
BENCHMARK(BM_LabelTable)->Unit(benchmark::kMillisecond);

void BM_ReadNumber(benchmark::State& state) {
  auto st = std::make_unique<EngineState>();
  st->ScriptText = "%1+%2*3-(4 mod 3)\n";
  st->script.numVars[1] = 5;
  st->script.numVars[2] = 7;
  for (auto _ : state) {
    st->ReadPos = 0;
    benchmark::DoNotOptimize(ReadNumber(*st));
  }
}
BENCHMARK(BM_ReadNumber);

}  // namespace
}  // namespace talemill

// The script loop, per iteration, beside the same loop in Lua.
namespace talemill {
namespace {

constexpr int kLoopCount = 100000;

// `for %0=1 to N` / `if %0 mod 3 == 0 add %1,%0` / `next`.
std::string LoopLines() {
  return "mov %1,0\nfor %0=1 to " + std::to_string(kLoopCount) + "\nif %0 mod 3 == 0 add %1,%0\nnext\n";
}

// An engine wired as talemill wires it at start-up: the headless back end, the shell's hooks,
// every command set, the mixer and the screen surfaces. The loop runs in the define block, or in
// game mode from *start up to `definereset`.
struct WiredEngine {
  std::unique_ptr<platform::Platform> backEnd;
  std::unique_ptr<EngineState> st;

  WiredEngine() {
    platform::Options opts;
    opts.headless = true;
    opts.transcriptFile = "/dev/null";
    opts.maxMs = ~uint64_t{0};  // the pump's empty polls move the virtual clock on
    std::string error;
    backEnd = platform::CreateHeadless(opts, error);
    st = std::make_unique<EngineState>();
    st->platform = backEnd.get();
    InstallEngine(*st);
    SoundStartUp(*st, true, "");
    RegisterAllCommands(*st);
    st->ScriptText = "*define\n" + LoopLines() + "game\n*start\ntrap *hit\n" + LoopLines() + "definereset\n*hit\nend\n";
    st->FileEndTable.fill(16777215);
    BuildLabelTable(*st);
    InitGraphics(*st);
  }
};

struct PlainLoopWork {
  WiredEngine engine;
  void Step() {
    ExecuteScript(*engine.st, ExecMode::Define);
    benchmark::DoNotOptimize(engine.st->script.numVars[1]);
  }
};

// The loop as a game runs it: game mode, a trap armed by `trap` (it is checked after every pump
// turn; the run has no click) and save points on (the text window stands at the top of an empty
// page when the run starts, as text announces after clearing a page, so the first statement that
// is not plain records one).
struct GameModeLoopWork {
  WiredEngine engine;
  explicit GameModeLoopWork(bool readHistory = false) {
    if (readHistory) {
      engine.st->ScriptLength = static_cast<int>(engine.st->ScriptText.size());
      StartReadHistory(*engine.st);  // `kidokuskip`
    }
  }
  void Step() {
    EngineState& st = *engine.st;
    st.shell.RestartRequested = false;
    GotoLabel(st, "start");
    NoteSavePointDue(st);
    ExecuteScript(st, ExecMode::Game);
    benchmark::DoNotOptimize(st.script.numVars[1]);
  }
};

// The same loop in Lua, loaded once as a function on the stack.
struct LuaLoopWork {
  lua_State* L = luaL_newstate();
  LuaLoopWork() {
    luaL_openlibs(L);
    const std::string chunk = "x = 0 for i=1," + std::to_string(kLoopCount) + " do if i%3==0 then x=x+i end end";
    luaL_loadstring(L, chunk.c_str());
  }
  ~LuaLoopWork() { lua_close(L); }
  void Step() {
    lua_pushvalue(L, -1);
    lua_pcall(L, 0, 0, 0);
  }
};

void BM_ScriptLoop(benchmark::State& state) {
  bench::RunSteps<PlainLoopWork>(state);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

void BM_LuaLoop(benchmark::State& state) {
  bench::RunSteps<LuaLoopWork>(state);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);

// The goal's measure: the wired engine's loop and Lua's in turn (see paired.h).
void BM_ScriptLoopVsLua(benchmark::State& state) {
  bench::RunPairedSteps<PlainLoopWork, LuaLoopWork>(state);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_ScriptLoopVsLua)->UseManualTime()->Unit(benchmark::kMillisecond);

// Game mode with a trap armed and save points on, in turn with the plain loop.
void BM_ScriptLoopGameMode(benchmark::State& state) {
  bench::RunPairedSteps<GameModeLoopWork, PlainLoopWork>(state);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_ScriptLoopGameMode)->UseManualTime()->Unit(benchmark::kMillisecond);

// Game mode with the read history on as well (`kidokuskip`): every statement is tested and marked.
struct ReadHistoryLoopWork : GameModeLoopWork {
  ReadHistoryLoopWork() : GameModeLoopWork(true) {}
};
void BM_ScriptLoopReadHistory(benchmark::State& state) {
  bench::RunSteps<ReadHistoryLoopWork>(state);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_ScriptLoopReadHistory)->Unit(benchmark::kMillisecond);

// The same, in turn with the plain loop.
void BM_ScriptLoopReadHistoryVsPlain(benchmark::State& state) {
  bench::RunPairedSteps<ReadHistoryLoopWork, PlainLoopWork>(state);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_ScriptLoopReadHistoryVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talemill
