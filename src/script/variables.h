#pragma once
// Numeric and string variables, arrays and aliases.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

constexpr int kVariableCount = 4096;

int GetNumVar(const EngineState& st, int n);
// Stores and applies the integer limits (ApplyIntLimits).
void SetNumVar(EngineState& st, int n, int value);
const std::string& GetStrVar(const EngineState& st, int n);
// Stores a copy, cut at 2047 bytes on a character boundary.
void SetStrVar(EngineState& st, int n, std::string_view text);
void ApplyIntLimits(EngineState& st);
// Local variables 0 ... GlobalBoundary-1 become 0 and "".
void ResetLocalVariables(EngineState& st);

}  // namespace talemill
