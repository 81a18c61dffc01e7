// ReadNumber's one-pass shortcut. The common expressions (decimal literals, %N, number aliases,
// + - * / mod, parentheses, negation) are read and evaluated straight from the bytes, with no
// token lists and no scratch to set up. Every numeric argument of every command comes through
// here, so the operand and operator steps are each one jump table.
//
// Wherever the shortcut answers it gives the full reader's value and end position. On anything
// else (whatever the full reader reports as an error, an unusual operand, a division by zero,
// deep nesting) it gives up without having reported anything, and the full reader reads the
// expression again from the start.
#include <climits>
#include <cstdint>

#include "core/engine_state.h"
#include "core/script_math.h"
#include "script/expression.h"
#include "script/fast_reader.h"
#include "script/readers.h"
#include "script/script_state.h"
#include "script/variables.h"

namespace talemill {

namespace fast {

namespace {

// Where an operand ends (blanks skipped; nullptr when the shortcut gives up) and its value.
// Returned in registers.
struct FastOperand {
  const char* end;
  uint32_t value;
};

// A number alias at `q`, or nullptr when there is none (the full reader then reports it). Kept
// out of line: the hot steps need their registers.
[[gnu::noinline]] FastOperand FastReadAlias(EngineState& st, const char* q) {
  const char* text = st.ScriptText.c_str();
  st.ReadPos = static_cast<int>(q - text);
  std::string_view name = ReadTokenView(st);
  const NumberAlias* alias = FindNumberAlias(st, name, st.script.tokenHash);
  if (!alias) return {nullptr, 0};
  return {text + st.ReadPos, static_cast<uint32_t>(alias->value)};
}

}  // namespace

// Alternates two steps, an operand and an operator, each one jump on the role of one byte.
// A sum is `sum` plus the term in progress, `product`, negated when `negate` is all ones; a term
// starts as 1 and multiplies by its first operand. Arithmetic is unsigned so that it wraps.
// A negation is an operand 0 that leaves its '-' to the operator step, so 2*-3 is 2*0-3.
// Starts at `q`, or, given `begun`, at the operator step after a sum already begun.
[[gnu::noinline]] bool FastReadExpression(EngineState& st, const char* q, const OuterSum* begun, int& value) {
  const char* const text = st.ScriptText.c_str();
  const int32_t* const vars = st.script.numVars.data();
  OuterSum outer[kMaxFastDepth];
  OuterSum* top = outer;  // the innermost open group's outer sum is top[-1]
  uint32_t sum = 0, negate = 0, product = 1, operand, n, digit;
  char mulOp = '*';
  const char* start;
  FastOperand alias;
  if (begun) {
    sum = begun->sum;
    negate = begun->negate;
    product = begun->product;
    mulOp = begun->mulOp;
    goto operatorStep;
  }

operandStep:
  switch (RoleOf(*q)) {
    case kBlank:
      ++q;
      goto operandStep;
    case kDigit:
      start = q;
      operand = DigitValue(*q);
      while ((digit = DigitValue(*++q)) < 10) operand = operand * 10 + digit;
      if (q - start > kMaxFastLiteralDigits) return false;
      goto joinTerm;
    case kPercent:
      start = ++q;
      n = DigitValue(*q);
      if (n >= 10) return false;
      while ((digit = DigitValue(*++q)) < 10) n = n * 10 + digit;
      if (q - start > kMaxVariableDigits || n >= static_cast<uint32_t>(kVariableCount)) return false;
      operand = static_cast<uint32_t>(vars[n]);
      goto joinTerm;
    case kMinus:
      operand = 0;  // the '-' itself is read by the operator step
      goto joinTerm;
    case kOpen:
      if (top == outer + kMaxFastDepth) return false;
      *top++ = {sum, negate, product, mulOp};
      sum = negate = 0;
      product = 1;
      mulOp = '*';
      ++q;
      goto operandStep;
    case kLetterM:
      if (IsModAt(q)) return false;  // "mod" where an operand belongs
      [[fallthrough]];
    case kName:
      alias = FastReadAlias(st, q);
      if (!alias.end) return false;
      q = alias.end;
      operand = alias.value;
      goto joinTerm;
    case kOther:
    case kPlus:
    case kTimes:
    case kDivide:
    case kClose:
      return false;
    default:
      __builtin_unreachable();  // the table holds roles only
  }

joinTerm:  // an operand, or a group just closed, joins the term in progress
  if (mulOp == '*') {
    product *= operand;
  } else {
    if (operand == 0) return false;  // the full reader reports it
    product = Divide(mulOp, product, operand);
  }

operatorStep:
  switch (RoleOf(*q)) {
    case kBlank:
      ++q;
      goto operatorStep;
    case kTimes:
    case kDivide:
      mulOp = *q++;
      goto operandStep;
    case kLetterM:
      if (!IsModAt(q)) break;
      mulOp = '%';
      q += 4;
      goto operandStep;
    case kPlus:
    case kMinus:
      sum += (product ^ negate) - negate;
      negate = *q++ == '-' ? UINT32_MAX : 0;
      product = 1;
      mulOp = '*';
      goto operandStep;
    case kClose:
      if (top == outer) return false;  // unmatched: the full reader reports it
      operand = sum + ((product ^ negate) - negate);
      --top;
      sum = top->sum;
      negate = top->negate;
      product = top->product;
      mulOp = top->mulOp;
      ++q;
      goto joinTerm;
    case kOpen:
      return false;  // "2(3)": the full reader reports it
    case kOther:
    case kDigit:
    case kPercent:
    case kName:
      break;
    default:
      __builtin_unreachable();
  }
  if (top != outer) return false;  // unclosed: the full reader reports it
  st.ReadPos = static_cast<int>(q - text);
  value = static_cast<int32_t>(sum + ((product ^ negate) - negate));
  return true;
}

}  // namespace fast

using namespace fast;

bool FastReadNumber(EngineState& st, int& value) {
  const char* const text = st.ScriptText.c_str();
  uint32_t v;
  const char* end = FastReadValue(st, FastSkipBlanksAt(text + st.ReadPos), v);
  if (!end) return false;
  st.ReadPos = static_cast<int>(end - text);
  value = static_cast<int32_t>(v);
  return true;
}

namespace {

// An expression that goes on after its first simple operand (`left`, read up to `end`): the
// shortcut's general reader from there, else the full reader from the start.
[[gnu::noinline]] int ReadLongerNumber(EngineState& st, const char* end, uint32_t left) {
  const char* const text = st.ScriptText.c_str();
  const int start = st.ReadPos;
  uint32_t value;
  if ((end = FastReadValueAfter(st, end, left, value))) {
    st.ReadPos = static_cast<int>(end - text);
    return static_cast<int32_t>(value);
  }
  st.ReadPos = start;  // an alias read on the way may have moved it
  return FullReadNumber(st);
}

// An expression that starts with anything but a simple operand.
[[gnu::noinline]] int ReadOtherNumber(EngineState& st) {
  const int start = st.ReadPos;
  int value;
  if (FastReadNumber(st, value)) return value;
  st.ReadPos = start;
  return FullReadNumber(st);
}

}  // namespace

int ReadNumber(EngineState& st) {
  // The shortcut reads variables without the debug window's trace lines.
  if (st.script.debug.windowOpen) return FullReadNumber(st);
  // Most arguments are one literal or one %N: read here with no calls, no registers to save.
  const char* const text = st.ScriptText.c_str();
  const char* q = FastSkipBlanksAt(text + st.ReadPos);
  uint32_t value;
  const char* end = ReadSimpleOperand(st.script.numVars.data(), q, value);
  if (!end) return ReadOtherNumber(st);
  end = FastSkipBlanksAt(end);
  if (GoesOn(*end)) return ReadLongerNumber(st, end, value);
  st.ReadPos = static_cast<int>(end - text);
  return static_cast<int32_t>(value);
}

int ReadCoordinate(EngineState& st) { return ClampCoordinate(ReadNumber(st)); }

}  // namespace talemill
