#pragma once

namespace talemill {

struct EngineState;

enum class ExecMode { Define, Game };

// The execution loop: runs statements from ReadPos until a restart, `game` (define mode) or
// shutdown.
void ExecuteScript(EngineState& st, ExecMode mode);

}  // namespace talemill
