// The shortcut for conditions: numeric comparisons read in one pass with the expression
// shortcut's pieces. A term it cannot read takes the full term reader; its answers are the full
// reader's, to the byte where reading stops.
#include <cstdint>
#include <cstring>

#include "core/engine_state.h"
#include "script/expression.h"
#include "script/handlers.h"
#include "script/plain_runner.h"
#include "script/fast_reader.h"

namespace talemill {

using namespace fast;

namespace {

// A comparison as the outcomes it accepts, one bit each for left < right, == and >.
enum ComparisonMask : uint8_t {
  kLess = 1,
  kEqual = 2,
  kGreater = 4,
};

// A comparison operator at `q`: where the right side begins, or nullptr when none is there (or
// a lone '!', which the full reader handles).
inline const char* FastReadComparisonSign(const char* q, unsigned& accepts) {
  switch (q[0]) {
    case '=':
      accepts = kEqual;
      if (q[1] == '=') return q + 2;
      return q + 1;
    case '!':
      accepts = kLess | kGreater;
      return q[1] == '=' ? q + 2 : nullptr;
    case '<':
      if (q[1] == '>') return accepts = kLess | kGreater, q + 2;
      if (q[1] == '=') return accepts = kLess | kEqual, q + 2;
      return accepts = kLess, q + 1;
    case '>':
      if (q[1] == '=') return accepts = kGreater | kEqual, q + 2;
      return accepts = kGreater, q + 1;
    default:
      return nullptr;
  }
}

inline bool Accepts(unsigned accepts, uint32_t left, uint32_t right) {
  const int32_t l = static_cast<int32_t>(left), r = static_cast<int32_t>(right);
  return (accepts >> ((l > r) - (l < r) + 1)) & 1;
}

// Plain values are spaced as scripts mostly are, one space or none; a tab or a second space
// leaves the condition to the general reader.
inline const char* SkipOneSpace(const char* q) {
  if (*q == ' ') ++q;
  return q;
}

// The right operand after an operator in a plain value: where it and its space end, or nullptr
// unless a simple operand stands there with nothing after it that goes on (nor a second blank).
[[gnu::always_inline]] inline const char* ReadPlainRight(const int32_t* vars, const char* q, uint32_t& right) {
  if (!(q = ReadSimpleOperand(vars, SkipOneSpace(q), right))) return nullptr;
  q = SkipOneSpace(q);
  constexpr uint32_t kEndsNoValue = kGoesOn | 1u << kBlank;
  return (kEndsNoValue >> RoleOf(*q)) & 1 ? nullptr : q;
}

// `left op right` from the right operand at `rightStart` on, one copy per operator so that none
// is chosen again after the operand: where it ends, or nullptr (a zero divisor included: the
// full reader reports it).
template <char kOp>
[[gnu::always_inline]] inline const char* FinishPlainValue(const int32_t* vars, const char* rightStart, uint32_t left,
                                                           uint32_t& value) {
  uint32_t right;
  const char* const end = ReadPlainRight(vars, rightStart, right);
  if (!end) return nullptr;
  if constexpr (kOp == '+') {
    value = left + right;
  } else if constexpr (kOp == '-') {
    value = left - right;
  } else if constexpr (kOp == '*') {
    value = left * right;
  } else {
    if (right == 0) return nullptr;
    value = Divide(kOp, left, right);
  }
  return end;
}

// The commonest value in a condition, a simple operand or two joined by one operator, read
// without calls: where it ends with its space, or nullptr for anything else.
template <bool kVariableFirst>
[[gnu::always_inline]] inline const char* ReadPlainValue(const int32_t* vars, const char* q, uint32_t& value) {
  uint32_t left;
  if (!(q = ReadSimpleOperand<kVariableFirst>(vars, q, left))) return nullptr;
  q = SkipOneSpace(q);
  switch (RoleOf(*q)) {
    case kPlus: return FinishPlainValue<'+'>(vars, q + 1, left, value);
    case kMinus: return FinishPlainValue<'-'>(vars, q + 1, left, value);
    case kTimes: return FinishPlainValue<'*'>(vars, q + 1, left, value);
    case kDivide: return FinishPlainValue<'/'>(vars, q + 1, left, value);
    case kLetterM:
      if (IsModAt(q)) return FinishPlainValue<'%'>(vars, q + 4, left, value);
      value = left;  // a name: the value ends before it
      return q;
    case kOpen:
    case kClose:
    case kBlank:
      return nullptr;
    default:
      value = left;
      return q;
  }
}

[[gnu::always_inline]] inline bool ReadComparisonAt(EngineState& st, bool& holds) {
  const char* const text = st.ScriptText.c_str();
  const int start = st.ReadPos;
  const char* q = FastSkipBlanksAt(text + start);
  // Texts and the log checks (any name starting with f or l) are the full reader's.
  if (*q == '"' || *q == '$' || *q == 'f' || *q == 'l') return false;
  uint32_t left, right;
  unsigned accepts;
  if (!(q = FastReadValue(st, q, left)) || !(q = FastReadComparisonSign(q, accepts)) ||
      !(q = FastReadValue(st, FastSkipBlanksAt(q), right))) {
    st.ReadPos = start;  // an alias read on the way may have moved it
    return false;
  }
  st.ReadPos = static_cast<int>(q - text);
  holds = Accepts(accepts, left, right);
  return true;
}

// Out of line, so that the plain path before it has no registers to save.
template <bool kFast>
[[gnu::noinline]] bool EvalConditionWith(EngineState& st, ConditionMode mode) {
  const char* const text = st.ScriptText.c_str();
  const bool fast = kFast && !st.script.debug.windowOpen;  // the full reader traces variables
  for (;;) {
    bool holds;
    if (!fast || !ReadComparisonAt(st, holds)) holds = ReadConditionTerm(st);
    if (mode == ConditionMode::If ? !holds : holds) return false;
    int pos = st.ReadPos;
    while (IsBlank(text[pos])) ++pos;
    if (text[pos] != '&') {
      st.ReadPos = pos;
      return true;
    }
    st.ReadPos = pos + (text[pos + 1] == '&' ? 2 : 1);
  }
}

// Most conditions are numeric comparisons of plain values: they are read here in one go, with no
// calls. The condition's end (with its blanks) and whether the line runs, or nullptr: anything
// else reads the condition again from its start, term by term, with the general shortcut and the
// full reader (reading has no effects).
// A command's arguments begin after its blanks; a condition that begins with a blank anyway is
// the general reader's.
template <ConditionMode kMode>
[[gnu::always_inline]] inline const char* ReadPlainCondition(const int32_t* vars, const char* q, bool& runs) {
  for (;;) {
    uint32_t left, right;
    unsigned accepts;
    if (!(q = ReadPlainValue<true>(vars, q, left)) || !(q = FastReadComparisonSign(q, accepts)) ||
        !(q = ReadPlainValue<false>(vars, SkipOneSpace(q), right))) {
      return nullptr;
    }
    const bool holds = Accepts(accepts, left, right);
    if (kMode == ConditionMode::If ? !holds : holds) {
      runs = false;
      return q;
    }
    if (*q != '&') {
      runs = true;
      return q;
    }
    q = FastSkipBlanksAt(q + (q[1] == '&' ? 2 : 1));
  }
}

// EvalCondition from ReadPos with the plain reader first.
template <ConditionMode kMode>
bool FastEvalCondition(EngineState& st) {
  const char* const text = st.ScriptText.c_str();
  bool runs;
  if (const char* end = ReadPlainCondition<kMode>(st.script.numVars.data(), text + st.ReadPos, runs)) {
    st.ReadPos = static_cast<int>(end - text);
    return runs;
  }
  return EvalConditionWith<true>(st, kMode);
}

// The rest of a line whose condition failed is not run: reading goes on after its newline, or at
// the end of the text.
[[gnu::noinline]] const char* PastLine(const char* q) {
  const char* newline = std::strchr(q, '\n');
  return newline ? newline + 1 : q + std::strlen(q);
}

// if and notif with any condition, from ReadPos.
void FullIf(EngineState& st, const CommandDef& cmd) {
  const ConditionMode mode = cmd.arg ? ConditionMode::NotIf : ConditionMode::If;
  const bool runs = st.script.debug.windowOpen ? EvalConditionWith<false>(st, mode) : EvalConditionWith<true>(st, mode);
  if (!runs) st.ReadPos = static_cast<int>(PastLine(st.ScriptText.c_str() + st.ReadPos) - st.ScriptText.c_str());
}

}  // namespace

namespace {

// `if` and `notif` live beside their condition reader, so that the plain reader is inlined here.
template <ConditionMode kMode>
const char* RunCondition(EngineState& st, const CommandDef& cmd, const char* args) {
  bool runs;
  if (const char* end = ReadPlainCondition<kMode>(st.script.numVars.data(), args, runs)) {
    return runs ? end : PastLine(end);
  }
  return RunGeneral(st, cmd, args, FullIf);
}

}  // namespace

const char* RunIf(EngineState& st, const CommandDef& cmd, const char* args) {
  return RunCondition<ConditionMode::If>(st, cmd, args);
}

const char* RunNotIf(EngineState& st, const CommandDef& cmd, const char* args) {
  return RunCondition<ConditionMode::NotIf>(st, cmd, args);
}

void CmdIf(EngineState& st, const CommandDef& cmd) {
  RunFromReadPos(st, cmd, cmd.arg ? RunNotIf : RunIf, FullIf);
}

bool EvalCondition(EngineState& st, ConditionMode mode) {
  if (st.script.debug.windowOpen) return EvalConditionWith<false>(st, mode);
  return mode == ConditionMode::If ? FastEvalCondition<ConditionMode::If>(st)
                                   : FastEvalCondition<ConditionMode::NotIf>(st);
}

bool FullEvalCondition(EngineState& st, ConditionMode mode) { return EvalConditionWith<false>(st, mode); }

bool FastReadComparison(EngineState& st, bool& holds) {
  return !st.script.debug.windowOpen && ReadComparisonAt(st, holds);
}

}  // namespace talemill
