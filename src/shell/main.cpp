// talemill [options] [GAME_DIR]: plays the game in GAME_DIR.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/exit.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/load_script.h"
#include "shell/check/check.h"
#include "shell/shell.h"
#include "talemill_version.h"

int main(int argc, char** argv) {
  using namespace talemill;
  // `talemill check [GAME_DIR]` reads a game's script without playing it.
  if (argc >= 2 && std::string_view(argv[1]) == "check") return RunCheckCommand(argc - 1, argv + 1);
  platform::Options opts;
  std::string error;
  if (!platform::ParseOptions(argc, argv, opts, error)) {
    std::fprintf(stderr, "talemill: %s\n%s", error.c_str(), platform::UsageText());
    return kExitUsage;
  }
  if (opts.help) {
    std::fputs(platform::UsageText(), stdout);
    return kExitOk;
  }
  if (opts.version) {
    std::puts("talemill " TALEMILL_VERSION);
    return kExitOk;
  }
  // Started bare outside a game folder (from a menu, a new user trying it): say how to use it
  // rather than play an empty folder into an error box.
  if (!opts.gameDirGiven && !FolderHasScript(opts.gameDir)) {
    std::fputs(platform::UsageText(), stderr);
    return kExitUsage;
  }
  // A script file named instead of its folder (a file manager opening 0.txt through the desktop
  // entry's %f) plays the folder it is in.
  if (opts.gameDirGiven && platform::IsRegularFile(opts.gameDir)) {
    std::string file = platform::RealPath(opts.gameDir);
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    if (FolderHasScript(folder)) opts.gameDir = folder;
  }
  if (!platform::IsDirectory(opts.gameDir)) {
    std::fprintf(stderr, "talemill: no game folder %s\n", opts.gameDir.c_str());
    return kExitUsage;
  }
  platform::InstallTerminationHandlers();
  std::unique_ptr<platform::Platform> backEnd =
      opts.headless ? platform::CreateHeadless(opts, error) : platform::CreateWindowed(opts, error);
  if (!backEnd) {
    std::fprintf(stderr, "talemill: %s\n", error.c_str());
    return opts.headless ? kExitUsage : kExitFatal;
  }
  auto st = std::make_unique<EngineState>();
  st->platform = backEnd.get();
  InstallEngine(*st);
  try {
    RunProcess(*st, opts);
  } catch (const EngineExit& exit) {
    backEnd->Finish(exit.code);
    return exit.code;
  }
}
