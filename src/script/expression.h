#pragma once
// Integer expressions (ReadNumber, declared in readers.h) and the conditions of `if`/`notif`.

namespace talemill {

struct EngineState;

enum class ConditionMode { If, NotIf };

// Reads the condition at ReadPos and leaves ReadPos after the terms it read. `If`: true when
// every term holds (reading stops at the first false one). `NotIf`: true when no term holds
// (reading stops at the first true one).
bool EvalCondition(EngineState& st, ConditionMode mode);

// The arithmetic of expressions: 32-bit wrap-around for + - *, truncating division, the
// remainder with the sign of the left side; INT_MIN / -1 is INT_MIN and INT_MIN mod -1 is 0.
// Division and remainder by zero are fatal errors.
int ApplyOperator(EngineState& st, char op, int left, int right);

// One term of a condition (a file-log or label-log check, or a comparison), read in full.
bool ReadConditionTerm(EngineState& st);

// EvalCondition without the shortcut for numeric comparisons (tests compare the two).
bool FullEvalCondition(EngineState& st, ConditionMode mode);

// ReadNumber without its one-pass shortcut for common expressions (tests compare the two).
int FullReadNumber(EngineState& st);

// A numeric comparison term (`left op right`) read by the same shortcut: false, with ReadPos
// where it was, for anything it leaves to the full reader.
bool FastReadComparison(EngineState& st, bool& holds);

}  // namespace talemill
