#pragma once
// What a save file keeps of the script: the local variables, the arrays, the call stack, and
// the read position as a line and a colon count (so edits that keep the script's line and colon
// structure keep old saves loadable).
#include <cstdint>
#include <string>
#include <vector>

namespace talemill {

struct EngineState;

struct ScriptSaveRecord {
  std::vector<int32_t> numbers;     // variables 0 ... GlobalBoundary-1
  std::vector<std::string> strings;
  std::vector<int32_t> stack;       // entries bottom first: a subroutine frame is its return
                                    // offset; a loop frame is variable, end, step, -offset
  std::vector<int32_t> arrays;      // every element of every declared array, declaration order
};

ScriptSaveRecord ScriptForSave(const EngineState& st);
// The number of variables and of array elements the running script saves.
int SavedVariableCount(const EngineState& st);
size_t SavedArrayElementCount(const EngineState& st);
// Whether the stack entries make frames whose offsets lie inside the script and whose loop
// variables exist.
bool SavedStackValid(const EngineState& st, const std::vector<int32_t>& stack);
// The read position `pos` as lines before it and colons between it and its line's start.
void PositionToLineAndColons(const EngineState& st, int pos, int32_t& line, int32_t& colons);
// The position after `line` line feeds and then `colons` colons; false when the script has
// no such place.
bool LineAndColonsToPosition(const EngineState& st, int32_t line, int32_t colons, int& pos);
// A load: variables, arrays and stack back (sizes already checked), read position `pos`.
void RestoreScriptFromSave(EngineState& st, const ScriptSaveRecord& r, int pos);

}  // namespace talemill
