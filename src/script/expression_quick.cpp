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
// Starts at `q`, or, given `begun`, at the operator step after a sum already begun.
[[gnu::noinline]] bool ReadQuickExpression(EngineState& st, const char* q, const OuterSum* begun, int& value) {
  const char* const text = st.ScriptText.c_str();
  const int32_t* const vars = st.script.numVars.data();
  OuterSum outer[kMaxQuickDepth];
  OuterSum* top = outer;  // the innermost open group's outer sum is top[-1]
  uint32_t sum = 0, negate = 0, product = 1, operand, n, digit;
  char mulOp = '*';
  const char* start;
  QuickOperand alias;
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

inline bool GoesOn(char c) { return (kGoesOn >> RoleOf(c)) & 1; }

inline bool IsBlank(char c) { return RoleOf(c) == kBlank; }

inline const char* SkipQuickBlanks(const char* q) {
  while (IsBlank(*q)) ++q;
  return q;
}

// A literal of at most 9 digits or a %N at `q`: where it ends, or nullptr for any other operand.
[[gnu::always_inline]] inline const char* ReadSimpleOperand(const int32_t* vars, const char* q, uint32_t& value) {
  uint32_t v = DigitValue(*q), digit;
  const char* start = q;
  if (v < 10) {
    while ((digit = DigitValue(*++q)) < 10) v = v * 10 + digit;
    if (q - start > kMaxQuickLiteralDigits) return nullptr;
    value = v;
    return q;
  }
  if (*q != '%' || (v = DigitValue(q[1])) >= 10) return nullptr;
  start = ++q;
  while ((digit = DigitValue(*++q)) < 10) v = v * 10 + digit;
  if (q - start > kMaxVariableDigits || v >= static_cast<uint32_t>(kVariableCount)) return nullptr;
  value = static_cast<uint32_t>(vars[v]);
  return q;
}

// The value of `left op right` where it is final; false for a zero divisor, which the full
// reader reports.
inline bool ApplyQuickOperator(char op, uint32_t left, uint32_t right, uint32_t& value) {
  switch (op) {
    case '+': value = left + right; return true;
    case '-': value = left - right; return true;
    case '*': value = left * right; return true;
    default:
      if (right == 0) return false;
      value = Divide(op, left, right);
      return true;
  }
}

// The expression at `q` (blanks already skipped): the end of it with the blanks after it, or
// nullptr when the shortcut gives up. One simple operand, or two joined by one operator, are
// read at once (they are most of what scripts write); anything longer goes on in the state
// machine from where this stopped.
[[gnu::always_inline]] inline const char* ReadQuickValue(EngineState& st, const char* q, uint32_t& value) {
  const int32_t* const vars = st.script.numVars.data();
  uint32_t left = 0, right = 0;
  int result;
  const char* end = ReadSimpleOperand(vars, q, left);
  if (!end) {
    if (!ReadQuickExpression(st, q, nullptr, result)) return nullptr;
    value = static_cast<uint32_t>(result);
    return st.ScriptText.c_str() + st.ReadPos;
  }
  end = SkipQuickBlanks(end);
  char op = *end;
  const char* afterOp = end + 1;
  switch (RoleOf(op)) {
    case kPlus:
    case kMinus:
    case kTimes:
    case kDivide:
      break;
    case kLetterM:
      if (!IsModAt(end)) {
        value = left;
        return end;
      }
      op = '%';
      afterOp = end + 4;
      break;
    case kOpen:
    case kClose:
      return nullptr;  // "2(3)" or an unmatched ')': the full reader reports it
    default:
      value = left;
      return end;
  }
  OuterSum begun{0, 0, left, '*'};
  if (const char* afterRight = ReadSimpleOperand(vars, SkipQuickBlanks(afterOp), right)) {
    end = SkipQuickBlanks(afterRight);
    if (!GoesOn(*end)) return ApplyQuickOperator(op, left, right, value) ? end : nullptr;
    // More follows: the machine goes on with the sum begun by both operands.
    if (op == '+' || op == '-') {
      begun = {left, op == '-' ? UINT32_MAX : 0, right, '*'};
    } else if (!ApplyQuickOperator(op, left, right, begun.product)) {
      return nullptr;
    }
  }
  if (!ReadQuickExpression(st, end, &begun, result)) return nullptr;
  value = static_cast<uint32_t>(result);
  return st.ScriptText.c_str() + st.ReadPos;
}

enum class QuickComparison { Eq, Ne, Lt, Le, Gt, Ge };

// A comparison operator at `q`: where the right side begins, or nullptr when none is there (or
// a lone '!', which the full reader handles).
inline const char* ReadQuickComparison(const char* q, QuickComparison& op) {
  switch (q[0]) {
    case '=':
      op = QuickComparison::Eq;
      return q[1] == '=' ? q + 2 : q + 1;
    case '!':
      op = QuickComparison::Ne;
      return q[1] == '=' ? q + 2 : nullptr;
    case '<':
      if (q[1] == '>') return op = QuickComparison::Ne, q + 2;
      if (q[1] == '=') return op = QuickComparison::Le, q + 2;
      return op = QuickComparison::Lt, q + 1;
    case '>':
      if (q[1] == '=') return op = QuickComparison::Ge, q + 2;
      return op = QuickComparison::Gt, q + 1;
    default:
      return nullptr;
  }
}

inline bool QuickHolds(QuickComparison op, int32_t left, int32_t right) {
  switch (op) {
    case QuickComparison::Eq: return left == right;
    case QuickComparison::Ne: return left != right;
    case QuickComparison::Lt: return left < right;
    case QuickComparison::Le: return left <= right;
    case QuickComparison::Gt: return left > right;
    default: return left >= right;
  }
}

[[gnu::always_inline]] inline bool ReadComparisonAt(EngineState& st, bool& holds) {
  const char* const text = st.ScriptText.c_str();
  const int start = st.ReadPos;
  const char* q = SkipQuickBlanks(text + start);
  // Texts and the log checks (any name starting with f or l) are the full reader's.
  if (*q == '"' || *q == '$' || *q == 'f' || *q == 'l') return false;
  uint32_t left, right;
  QuickComparison op;
  if (!(q = ReadQuickValue(st, q, left)) || !(q = ReadQuickComparison(q, op)) ||
      !(q = ReadQuickValue(st, SkipQuickBlanks(q), right))) {
    st.ReadPos = start;  // an alias read on the way may have moved it
    return false;
  }
  st.ReadPos = static_cast<int>(q - text);
  holds = QuickHolds(op, static_cast<int32_t>(left), static_cast<int32_t>(right));
  return true;
}

template <bool kQuick>
bool EvalConditionWith(EngineState& st, ConditionMode mode) {
  const char* const text = st.ScriptText.c_str();
  const bool quick = kQuick && !st.script.debug.windowOpen;  // the full reader traces variables
  for (;;) {
    bool holds;
    if (!quick || !ReadComparisonAt(st, holds)) holds = ReadConditionTerm(st);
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

}  // namespace

bool ReadNumberQuickly(EngineState& st, int& value) {
  const char* const text = st.ScriptText.c_str();
  uint32_t v;
  const char* end = ReadQuickValue(st, SkipQuickBlanks(text + st.ReadPos), v);
  if (!end) return false;
  st.ReadPos = static_cast<int>(end - text);
  value = static_cast<int32_t>(v);
  return true;
}

bool ReadComparisonQuickly(EngineState& st, bool& holds) {
  return !st.script.debug.windowOpen && ReadComparisonAt(st, holds);
}

bool EvalCondition(EngineState& st, ConditionMode mode) { return EvalConditionWith<true>(st, mode); }

bool EvalConditionInFull(EngineState& st, ConditionMode mode) { return EvalConditionWith<false>(st, mode); }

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
