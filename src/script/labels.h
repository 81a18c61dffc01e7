#pragma once
#include <string_view>

namespace talemill {

struct EngineState;

void BuildLabelTable(EngineState& st);
// Jumps to the label (case-insensitive); a missing label is a fatal error.
void GotoLabel(EngineState& st, std::string_view name);
bool FindLabel(const EngineState& st, std::string_view name);

}  // namespace talemill
