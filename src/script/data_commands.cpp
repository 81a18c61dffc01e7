// Assignments and arithmetic on variables.
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/random.h"
#include "core/sjis.h"
#include "script/expression.h"
#include "script/handlers.h"
#include "script/plain_runner.h"
#include "script/fast_reader.h"
#include "script/readers.h"
#include "script/fast_readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr const char* kSyntax = "構文エラー";

// `%` and the variable number; a missing `%` is "<name>の第一引数は数字変数です。".
int NumVarArgument(EngineState& st, const CommandDef& cmd) {
  // Several commands share this check, so the message takes the command's name from its table
  // entry.
  if (SkipBlanks(st) != '%') FatalErrorF(st, kSyntax, "%sの第一引数は数字変数です。", cmd.name);
  ++st.ReadPos;
  return ReadNumVarNumber(st);
}

// `%N,value` with a value of one simple operand, the commonest arguments of mov and add, read
// from `args`: where they end, or nullptr for any other form.
[[gnu::always_inline]] inline const char* ReadPlainArguments(EngineState& st, const char* args, uint32_t& number,
                                                             uint32_t& value) {
  // Gives nullptr as soon as either part does not fit. Nothing has been stored by then, so the
  // caller can read the same arguments again from args in the general way.
  const char* q = fast::FastReadTargetAt(args, number);
  return q ? fast::FastReadNumberAt(st.script.numVars.data(), q, value) : nullptr;
}

// Declared ahead because the runners name these functions before their definitions.
void MovInGeneral(EngineState& st, const CommandDef& cmd);
void AddInGeneral(EngineState& st, const CommandDef& cmd);

}  // namespace

// Tries the short form first and hands everything else, including strings, arrays and errors, to
// MovInGeneral.
const char* RunMov(EngineState& st, const CommandDef& cmd, const char* args) {
  uint32_t target, plain;
  if (const char* end = ReadPlainArguments(st, args, target, plain)) {
    FastSetNumVar(st, static_cast<int>(target), static_cast<int32_t>(plain));
    return end;
  }
  return RunGeneral(st, cmd, args, MovInGeneral);
}

// Uses the same pair of functions as the runner, so both ways into the command act alike.
void CmdMov(EngineState& st, const CommandDef& cmd) { RunFromReadPos(st, cmd, RunMov, MovInGeneral); }

namespace {

// The first character of the destination decides whether a number, a string or an array element is
// assigned.
void MovInGeneral(EngineState& st, const CommandDef&) {
  char c = SkipBlanks(st);
  if (c == '%') {
    ++st.ReadPos;
    int n = ReadNumVarNumber(st);
    FastReadComma(st);
    SetNumVar(st, n, ReadNumber(st));
  } else if (c == '$') {
    ++st.ReadPos;
    int n = ReadVariableNumber(st);
    CheckStrVarNumber(st, n);
    FastReadComma(st);
    SetStrVar(st, n, ReadString(st));
  } else if (c == '?') {
    ++st.ReadPos;
    // The element is settled, subscripts included, before the value is read, and is written only
    // after that reading has succeeded.
    int32_t& element = ReadArrayElement(st);
    FastReadComma(st);
    int value = ReadNumber(st);
    element = value;
  } else {
    FatalError(st, kSyntax, "movの第一引数は数字／文字変数／配列です。");
  }
}

}  // namespace

// Fills neighbouring variables: mov3 with %10 sets 10, 11 and 12, so the check below is made on
// 12.
void CmdMovN(EngineState& st, const CommandDef& cmd) {
  int first = NumVarArgument(st, cmd);
  // Every variable the command fills must exist before anything is stored.
  CheckNumVarNumber(st, first + cmd.arg - 1);
  for (int i = 0; i < cmd.arg; ++i) {
    FastReadComma(st);
    // Each value is stored before the next is read, so later values see earlier ones: `mov3
    // %1,5,%1,%1` sets all three to 5.
    SetNumVar(st, first + i, ReadNumber(st));
  }
}

void CmdMovl(EngineState& st, const CommandDef&) {
  if (SkipBlanks(st) != '?') FatalError(st, "エラー", "movlの第一引数は?数字です。");
  ++st.ReadPos;
  ArrayRef ref = ReadArrayRef(st);
  ScriptArray& a = CheckArrayRef(st, ref, true);
  int dims = static_cast<int>(a.maxima.size());
  // The elements 0 ... N of the last dimension, below the subscripts given for the others.
  int base = ArrayOffset(a, ref.subscripts, dims - 1);
  // maxima holds the highest index, not the size: a last dimension declared with 3 has the
  // elements 0 to 3 and takes four values. The statement has to supply a value for each of them.
  int count = a.maxima.empty() ? 1 : a.maxima.back() + 1;
  for (int i = 0; i < count; ++i) {
    FastReadComma(st);
    int value = ReadNumber(st);
    a.elements[static_cast<size_t>(base + i)] = value;
  }
}

namespace {

// add's string form, apart so that the numeric one stays small.
[[gnu::noinline]] void AddToString(EngineState& st) {
  // Expects ReadPos on the `$` that AddInGeneral has seen but not passed.
  ++st.ReadPos;
  int n = ReadVariableNumber(st);
  CheckStrVarNumber(st, n);
  FastReadComma(st);
  // Read in full before the variable changes, so adding a string variable to itself doubles its
  // text.
  std::string text = ReadString(st);
  std::string& v = st.script.strVars[n];
  v += text;
  // Holds the joined text to the string limit, since it is appended in place and not through
  // SetStrVar.
  TruncateSjis(v, kMaxStringBytes);
}

void AddInGeneral(EngineState& st, const CommandDef&) {
  char c = FastSkipBlanks(st);
  if (c == '%') {
    ++st.ReadPos;
    int n = ReadNumVarNumber(st);
    FastReadComma(st);
    int value = ReadNumber(st);
    // Wraps, as ApplyOperator's '+' does.
    FastSetNumVar(st, n, static_cast<int>(static_cast<uint32_t>(st.script.numVars[n]) + static_cast<uint32_t>(value)));
  } else if (c == '$') {
    AddToString(st);
  } else {
    FatalError(st, kSyntax, "addの第一引数は数字／文字変数です。");
  }
}

}  // namespace

// Falls back to AddInGeneral for a string target or a value that is not a single simple operand.
// The short form stores nothing before it has read both parts, so the fallback cannot add twice.
const char* RunAdd(EngineState& st, const CommandDef& cmd, const char* args) {
  uint32_t target, plain;
  if (const char* end = ReadPlainArguments(st, args, target, plain)) {
    // Wraps, as ApplyOperator's '+' does.
    FastSetNumVar(st, static_cast<int>(target),
                    static_cast<int32_t>(static_cast<uint32_t>(st.script.numVars[target]) + plain));
    return end;
  }
  return RunGeneral(st, cmd, args, AddInGeneral);
}

void CmdAdd(EngineState& st, const CommandDef& cmd) { RunFromReadPos(st, cmd, RunAdd, AddInGeneral); }

// The operator is the character in the table's arg field, so sub, mul, div and mod differ only in
// their entries. The variable's old value is the left operand.
void CmdArithmetic(EngineState& st, const CommandDef& cmd) {
  int n = NumVarArgument(st, cmd);
  FastReadComma(st);
  int value = ReadNumber(st);
  SetNumVar(st, n, ApplyOperator(st, static_cast<char>(cmd.arg), st.script.numVars[n], value));
}

void CmdIncDec(EngineState& st, const CommandDef& cmd) {
  if (SkipBlanks(st) != '%') FatalErrorF(st, kSyntax, "%sの引数は数字変数です。", cmd.name);
  ++st.ReadPos;
  int n = ReadNumVarNumber(st);
  // dec is an addition too, with -1 from the table.
  SetNumVar(st, n, ApplyOperator(st, '+', st.script.numVars[n], cmd.arg));
}

void CmdRnd(EngineState& st, const CommandDef& cmd) {
  int n = NumVarArgument(st, cmd);
  FastReadComma(st);
  int range = ReadNumber(st);
  // Besides refusing a senseless range, this keeps the remainder below from dividing by zero.
  if (range <= 0) FatalErrorF(st, "エラー", "rndの範囲は1以上の数字です（指定値%d）", range);
  // The remainder stays below the range, so a range of 6 gives at most 5.
  SetNumVar(st, n, NextRandom(st.Random) % range);
}

void CmdRnd2(EngineState& st, const CommandDef& cmd) {
  int n = NumVarArgument(st, cmd);
  FastReadComma(st);
  int low = ReadNumber(st);
  FastReadComma(st);
  int high = ReadNumber(st);
  // Both ends count, so 3 to 5 is a range of 3. It is worked out in 64 bits because the distance
  // between two ints can exceed an int: -2000000000 to 2000000000 gives 4000000001.
  int64_t range = int64_t{high} - low + 1;
  if (range <= 0) FatalErrorF(st, "エラー", "rnd2の範囲が間違っています（最小値%d 最大値%d）", low, high);
  // Within this limit the remainder fits an int, and low plus the remainder never exceeds high.
  if (range > INT_MAX) FatalErrorF(st, "エラー", "rnd2の範囲が広すぎます（最小値%d 最大値%d）", low, high);
  SetNumVar(st, n, low + static_cast<int>(NextRandom(st.Random) % range));
}

void CmdTrig(EngineState& st, const CommandDef& cmd) {
  int n = NumVarArgument(st, cmd);
  FastReadComma(st);
  // The argument is in whole degrees and the result in thousandths: the sine of 30 degrees is
  // stored as 500.
  double radians = ReadNumber(st) * 0.01745329277777778;
  double value = cmd.arg == 's' ? std::sin(radians) : cmd.arg == 'c' ? std::cos(radians) : std::tan(radians);
  // Rounded half away from zero; a tangent near 90 degrees saturates.
  double scaled = std::round(value * 1000.0);
  // The bounds are compared as doubles before the cast, because converting a double outside the
  // int range is undefined in C++.
  int result = scaled >= 2147483647.0 ? INT_MAX : scaled <= -2147483648.0 ? INT_MIN : static_cast<int>(scaled);
  SetNumVar(st, n, result);
}

void CmdGetVersion(EngineState& st, const CommandDef& cmd) { SetNumVar(st, NumVarArgument(st, cmd), 282); }

void CmdGetRet(EngineState& st, const CommandDef&) {
  char c = SkipBlanks(st);
  // Passes the type character before it is tested, so each branch can read the variable number
  // directly.
  ++st.ReadPos;
  if (c == '%') {
    int n = ReadVariableNumber(st);
    CheckNumVarNumber(st, n);
    SetNumVar(st, n, st.script.returnNumber);
  } else if (c == '?') {
    ReadArrayElement(st) = st.script.returnNumber;
  } else if (c == '$') {
    int n = ReadVariableNumber(st);
    CheckStrVarNumber(st, n);
    SetStrVar(st, n, st.script.returnString);
  } else {
    // Steps back so that the error is raised with ReadPos on the character that did not fit.
    --st.ReadPos;
    FatalError(st, kSyntax, "getretの第一引数は数字／文字変数／配列です。");
  }
}

}  // namespace talemill
