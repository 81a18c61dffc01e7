#pragma once
// Numeric and string variables, arrays and aliases.
#include <cstdint>
#include <string>
#include <string_view>

#include "script/script_state.h"

namespace talemill {

struct EngineState;

// Variable numbers are checked by the readers (ReadNumVarRef and friends); these accessors
// take a number already known to be 0 ... kVariableCount-1 and ignore any other.
int GetNumVar(const EngineState& st, int n);
// Stores and applies the integer limits (ApplyIntLimits).
void SetNumVar(EngineState& st, int n, int value);
// The value as it is, without the limits of `intlimit` (inputnum, the variable editor).
void SetNumVarUnlimited(EngineState& st, int n, int value);
const std::string& GetStrVar(const EngineState& st, int n);
// Stores a copy, cut at 2047 bytes on a character boundary.
void SetStrVar(EngineState& st, int n, std::string_view text);
// The number a command leaves for `getret` and its like.
void SetReturnNumber(EngineState& st, int value);
void ApplyIntLimits(EngineState& st);
// Local variables 0 ... GlobalBoundary-1 become 0 and "".
void ResetLocalVariables(EngineState& st);
// GlobalBoundary kept within 0 ... 4096.
int ClampedGlobalBoundary(const EngineState& st);

// A numeric variable number from a script: fatal error unless 0 ... 4095.
void CheckNumVarNumber(EngineState& st, int n);
void CheckStrVarNumber(EngineState& st, int n);

// `intlimit`: an upper limit of -1 removes both limits.
void SetIntLimit(EngineState& st, int n, int lower, int upper);

// `dim`: declares an array; fatal errors for a second declaration, too many arrays, and
// sizes that do not fit in memory.
void DeclareArray(EngineState& st, int number, const int* maxima, int dimensions);
// The array declared with `number`, or nullptr.
ScriptArray* FindArray(EngineState& st, int number);
const ScriptArray* FindArray(const EngineState& st, int number);
// Offset of an element whose subscripts are already checked.
int ArrayOffset(const ScriptArray& a, const int* subscripts, int count);

// Alias definitions (define block); the name is stored in lower case. Fatal errors for a
// full table or a second definition.
void DefineNumberAlias(EngineState& st, std::string_view name, int value);
void DefineStringAlias(EngineState& st, std::string_view name, std::string_view text);
const NumberAlias* FindNumberAlias(const EngineState& st, std::string_view name, uint32_t hash);
const StringAlias* FindStringAlias(const EngineState& st, std::string_view name, uint32_t hash);

// Forgets aliases, arrays and limits: done at every start before the define block runs.
void ClearVariableDefinitions(EngineState& st);

}  // namespace talemill
