#include "plugin/commands.h"

#include <array>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "graphics/compose.h"
#include "plugin/dll_cache.h"
#include "plugin/layers.h"
#include "script/readers.h"
#include "talemill/plugin.h"

namespace talemill {

namespace {

// `exec_dll "name.dll/parameters"`: calls the command plug-in's TmilPlugInMain.
void ExecDllCommand(EngineState& st, const CommandDef&) {
  const std::string text = ReadString(st);
  const size_t slash = text.find('/');
  const std::string dll = text.substr(0, slash);
  const std::string parameters = slash == std::string::npos ? std::string() : text.substr(slash + 1);
  auto main = reinterpret_cast<TalemillPlugInMainFn>(DllFunction(st, dll, "TmilPlugInMain"));
  if (!main) FatalError(st, "エラー", "exec_dllへのDLL指定が不正です");
  int number = st.script.returnNumber;
  std::array<char, TALEMILL_RETURN_STRING_BYTES> returned{};
  const int result = main(nullptr, nullptr, parameters.c_str(), &number, returned.data());
  // Whatever the plug-in did to the buffer, it is read within its size.
  returned.back() = '\0';
  st.script.returnNumber = number;
  st.script.returnString = std::string(returned.data(), ::strnlen(returned.data(), kMaxStringBytes));
  if (result == 1) AddDirtyScreen(st);
}

const CommandDef kCommands[] = {
    {"exec_dll", ExecDllCommand},
    {"setlayer", CmdSetLayer, true},  // define block only
    {"layermessage", CmdLayerMessage},
};
}  // namespace

CommandSpan PluginCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
