#pragma once
#include <string>

namespace talemill {

struct EngineState;

// Builds ScriptText, FileEndTable, ScriptLength, ScriptIsPlainText from the game folder
// (st.shell.gameDir) and reads the first-line options.
void LoadScript(EngineState& st);

// Whether `folder` holds a script file LoadScript reads (a numbered text or a scrambled file).
bool FolderHasScript(const std::string& folder);

}  // namespace talemill
