#include "plugin/commands.h"

#include <array>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "core/exit.h"
#include "core/fatal.h"
#include "platform/platform.h"
#include "plugin/dll_cache.h"
#include "plugin/host_api.h"
#include "plugin/layers.h"
#include "plugin/plugin_name.h"
#include "script/readers.h"
#include "talemill/plugin.h"

namespace talemill {

namespace {

// `exec_dll "name.dll/parameters"`: calls the command plug-in's TmilPlugInMain.
void ExecDllCommand(EngineState& st, const CommandDef&) {
  const PluginName name = SplitPluginName(ReadString(st));
  const std::string& parameters = name.parameters;
  auto main = reinterpret_cast<TalemillPlugInMainFn>(DllFunction(st, name.dll, "TmilPlugInMain"));
  if (!main) FatalError(st, "エラー", "exec_dllへのDLL指定が不正です");
  int number = st.script.returnNumber;
  std::array<char, TALEMILL_RETURN_STRING_BYTES> returned{};
  // While the flag is set, a close the player confirms in TmilDoEvents only marks the shutdown:
  // the run ends here, after the plug-in has returned, never inside its code.
  st.plugin.plugInRunning = true;
  const int result = main(nullptr, PluginWindowContext(st), parameters.c_str(), &number, returned.data());
  st.plugin.plugInRunning = false;
  if (st.shell.ShutdownInProgress) {
    // The rest of the confirmed close's steps.
    FinalizeLayerPlugins(st);
    EndRun(st, kExitOk);
  }
  // Whatever the plug-in did to the buffer, it is read within its size.
  returned.back() = '\0';
  st.script.returnNumber = number;
  st.script.returnString = std::string(returned.data(), ::strnlen(returned.data(), kMaxStringBytes));
  // 1: the window shows the screen picture again, as a repaint would.
  if (result == 1 && st.platform) st.platform->Present();
}

const CommandDef kCommands[] = {
    {"exec_dll", ExecDllCommand},
    {"setlayer", CmdSetLayer, true},  // define block only
    {"layermessage", CmdLayerMessage},
};
}  // namespace

CommandSpan PluginCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
