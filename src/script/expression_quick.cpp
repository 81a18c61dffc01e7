// ReadNumber's one-pass shortcut. The common expressions (decimal literals, %N, number aliases,
// + - * / mod, parentheses, negation) are read and evaluated straight from the bytes by recursive
// descent, with no token lists and no scratch to set up. Every numeric argument of every command
// comes through here, so the operand and operator steps are each one jump table.
//
// Wherever the shortcut answers it gives the full reader's value and end position. On anything
// else (whatever the full reader reports as an error, an unusual operand, a division by zero,
// deep nesting) it gives up without having reported anything, and the full reader reads the
// expression again from the start.
#include <climits>
#include <cstdint>

#include "core/char_class.h"
#include "core/engine_state.h"
#include "script/expression.h"
#include "script/readers.h"
#include "script/script_state.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr int kMaxQuickDepth = 32;         // deeper parentheses go to the full reader
constexpr int kMaxQuickLiteralDigits = 9;  // any 9 digits fit in 32 bits
constexpr int kMaxVariableDigits = 4;      // %0 ... %4095

// What a byte can start, looked up once per step so that each step is a single jump.
enum ByteRole : uint8_t {
  kOther,
  kBlank,
  kDigit,
  kPercent,
  kPlus,
  kMinus,
  kTimes,
  kDivide,
  kOpen,
  kClose,
  kLetterM,  // "mod" or a name
  kName,
};

inline constexpr auto kByteRoles = [] {
  struct {
    uint8_t role[256];
  } t{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') t.role[c] = kName;
    if (c >= '0' && c <= '9') t.role[c] = kDigit;
  }
  t.role[' '] = t.role['\t'] = kBlank;
  t.role['%'] = kPercent;
  t.role['+'] = kPlus;
  t.role['-'] = kMinus;
  t.role['*'] = kTimes;
  t.role['/'] = kDivide;
  t.role['('] = kOpen;
  t.role[')'] = kClose;
  t.role['m'] = t.role['M'] = kLetterM;
  return t;
}();

inline ByteRole RoleOf(char c) { return static_cast<ByteRole>(kByteRoles.role[static_cast<uint8_t>(c)]); }

inline uint32_t DigitValue(char c) { return static_cast<uint32_t>(static_cast<uint8_t>(c)) - '0'; }

// "mod" in any case followed by a blank or a newline, at a byte already known to be m or M.
inline bool IsModAt(const char* q) {
  return (q[1] == 'o' || q[1] == 'O') && (q[2] == 'd' || q[2] == 'D') &&
         (q[3] == ' ' || q[3] == '\t' || q[3] == '\n');
}

// Where an operand ends (blanks skipped; nullptr when the shortcut gives up) and its value.
// Returned in registers.
struct QuickOperand {
  const char* end;
  uint32_t value;
};

// A number alias at `q`, or nullptr when there is none (the full reader then reports it). Kept
// out of line: the hot steps need their registers.
[[gnu::noinline]] QuickOperand ReadQuickAlias(EngineState& st, const char* q) {
  const char* text = st.ScriptText.c_str();
  st.ReadPos = static_cast<int>(q - text);
  std::string_view name = ReadTokenView(st);
  const NumberAlias* alias = FindNumberAlias(st, name, st.script.tokenHash);
  if (!alias) return {nullptr, 0};
  return {text + st.ReadPos, static_cast<uint32_t>(alias->value)};
}

// The quotient and remainder steps (the caller has refused a zero divisor): truncating, the
// remainder with the sign of the left side, INT_MIN / -1 = INT_MIN, x mod -1 = 0.
inline uint32_t Divide(char op, uint32_t left, uint32_t right) {
  if (right == UINT32_MAX) return op == '/' ? 0u - left : 0u;
  int32_t l = static_cast<int32_t>(left), r = static_cast<int32_t>(right);
  return static_cast<uint32_t>(op == '/' ? l / r : l % r);
}

// One parenthesised group's unfinished outer sum.
struct OuterSum {
  uint32_t sum, negate, product;
  char mulOp;
};

// Alternates two steps, an operand and an operator, each one jump on the role of one byte.
// A sum is `sum` plus the term in progress, `product`, negated when `negate` is all ones; a term
// starts as 1 and multiplies by its first operand. Arithmetic is unsigned so that it wraps.
// A negation is an operand 0 that leaves its '-' to the operator step, so 2*-3 is 2*0-3.
// Starts at `q`, or, with `haveFirst`, just after a first operand of the value `first`.
[[gnu::noinline]] bool ReadQuickExpression(EngineState& st, const char* q, bool haveFirst, uint32_t first, int& value) {
  const char* const text = st.ScriptText.c_str();
  const int32_t* const vars = st.script.numVars.data();
  OuterSum outer[kMaxQuickDepth];
  OuterSum* top = outer;  // the innermost open group's outer sum is top[-1]
  uint32_t sum = 0, negate = 0, product = 1, operand, n, digit;
  char mulOp = '*';
  const char* start;
  QuickOperand alias;
  if (haveFirst) {
    operand = first;
    goto joinTerm;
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
      if (q - start > kMaxQuickLiteralDigits) return false;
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
      if (top == outer + kMaxQuickDepth) return false;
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
      alias = ReadQuickAlias(st, q);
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

// The roles of the bytes that can go on from an operand.
constexpr uint32_t kGoesOn = 1u << kPlus | 1u << kMinus | 1u << kTimes | 1u << kDivide | 1u << kOpen |
                             1u << kClose | 1u << kLetterM;

}  // namespace

// The commonest argument, one literal or one %N standing alone, is read here at once; anything
// more goes on in the state machine from where this stopped.
bool ReadNumberQuickly(EngineState& st, int& value) {
  const char* const text = st.ScriptText.c_str();
  const char* q = text + st.ReadPos;
  while (RoleOf(*q) == kBlank) ++q;
  const char* start = q;
  uint32_t operand, digit;
  if ((operand = DigitValue(*q)) < 10) {
    while ((digit = DigitValue(*++q)) < 10) operand = operand * 10 + digit;
    if (q - start > kMaxQuickLiteralDigits) return false;
  } else if (*q == '%' && (operand = DigitValue(q[1])) < 10) {
    start = ++q;
    while ((digit = DigitValue(*++q)) < 10) operand = operand * 10 + digit;
    if (q - start > kMaxVariableDigits || operand >= static_cast<uint32_t>(kVariableCount)) return false;
    operand = static_cast<uint32_t>(st.script.numVars[operand]);
  } else {
    return ReadQuickExpression(st, q, false, 0, value);
  }
  const char* end = q;
  while (RoleOf(*end) == kBlank) ++end;
  if ((kGoesOn >> RoleOf(*end)) & 1) return ReadQuickExpression(st, q, true, operand, value);
  st.ReadPos = static_cast<int>(end - text);
  value = static_cast<int32_t>(operand);
  return true;
}

int ReadNumber(EngineState& st) {
  // The shortcut reads variables without the debug window's trace lines.
  if (!st.script.debug.windowOpen) {
    int start = st.ReadPos, value;
    if (ReadNumberQuickly(st, value)) return value;
    st.ReadPos = start;
  }
  return ReadNumberInFull(st);
}

}  // namespace talemill
