#pragma once

namespace talemill {

struct EngineState;

// Builds ScriptText, FileEndTable, ScriptLength, ScriptIsPlainText from the game folder
// (st.shell.gameDir) and reads the first-line options.
void LoadScript(EngineState& st);

}  // namespace talemill
