#pragma once
// The debug window's trace: a line for each command (with the script line it stands on) and for
// each variable, array or alias read, and the same entries in debuglog.txt when the debug log
// level is not 0. The window itself comes with the dialogs; its text is kept in the script
// record.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

// File number and line of a script offset, as the error box counts them (the file number
// advances past each FileEndTable entry and stops at 99).
struct ScriptLocation {
  int file = 0;
  int line = 1;
};
ScriptLocation LocateScriptPosition(const EngineState& st, int pos);

// "%d.txt line:%d 命令:%s\r\n> " and the script line at ReadPos.
std::string TraceCommandText(const EngineState& st, std::string_view command);

// `createdebugwindow` and the `d` key: shows the window unless it is open.
void OpenDebugWindow(EngineState& st);
// Called before every command while the debug window is open.
void DebugTraceCommand(EngineState& st, std::string_view command);
// Called by the readers on every variable, array and alias read while the window is open.
void DebugTraceAccess(EngineState& st, std::string_view text);

}  // namespace talemill
