#pragma once
// The pieces of the one-pass shortcut for expressions and conditions: the byte roles, the simple
// operands and two-operand values read inline, and the state machine for everything longer.
// For the script interpreter's own readers and commands.
#include <cstdint>

#include "core/engine_state.h"
#include "script/script_state.h"

namespace talemill::fast {

constexpr int kMaxFastDepth = 32;         // deeper parentheses go to the full reader
constexpr int kMaxFastLiteralDigits = 9;  // any 9 digits fit in 32 bits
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
  auto set = [&t](unsigned char c, ByteRole role) { t.role[c] = role; };
  set(' ', kBlank);
  set('\t', kBlank);
  set('%', kPercent);
  set('+', kPlus);
  set('-', kMinus);
  set('*', kTimes);
  set('/', kDivide);
  set('(', kOpen);
  set(')', kClose);
  set('m', kLetterM);
  set('M', kLetterM);
  return t;
}();

inline ByteRole RoleOf(char c) { return static_cast<ByteRole>(kByteRoles.role[static_cast<uint8_t>(c)]); }

inline uint32_t DigitValue(char c) { return static_cast<uint32_t>(static_cast<uint8_t>(c)) - '0'; }

// "mod" in any case followed by a blank or a newline, at a byte already known to be m or M.
inline bool IsModAt(const char* q) {
  return (q[1] == 'o' || q[1] == 'O') && (q[2] == 'd' || q[2] == 'D') &&
         (q[3] == ' ' || q[3] == '\t' || q[3] == '\n');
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

// Alternates two steps, an operand and an operator, each one jump on the role of one byte (see
// readers_number.cpp). Starts at `q`, or, given `begun`, at the operator step after a sum
// already begun; false, having reported nothing, where the full reader must read it.
bool FastReadExpression(EngineState& st, const char* q, const OuterSum* begun, int& value);

// The roles of the bytes that can go on from an operand.
constexpr uint32_t kGoesOn = 1u << kPlus | 1u << kMinus | 1u << kTimes | 1u << kDivide | 1u << kOpen |
                             1u << kClose | 1u << kLetterM;

inline bool GoesOn(char c) { return (kGoesOn >> RoleOf(c)) & 1; }

inline bool IsBlank(char c) { return RoleOf(c) == kBlank; }

inline const char* FastSkipBlanksAt(const char* q) {
  while (IsBlank(*q)) ++q;
  return q;
}

// The number of an existing numeric variable after the '%' at `q`, one to four digits: where the
// digits end, or nullptr for any other form.
[[gnu::always_inline]] inline const char* ReadVariableDigits(const char* q, uint32_t& number) {
  uint32_t n, digit;
  if (*q != '%' || (n = DigitValue(q[1])) >= 10) return nullptr;
  const char* const start = ++q;
  while ((digit = DigitValue(*++q)) < 10) n = n * 10 + digit;
  if (q - start > kMaxVariableDigits || n >= static_cast<uint32_t>(kVariableCount)) return nullptr;
  number = n;
  return q;
}

// A literal of at most 9 digits or a %N at `q`: where it ends, or nullptr for any other operand.
// `kVariableFirst` tests for a %N first, where one is likelier (the left side of a comparison).
template <bool kVariableFirst = false>
[[gnu::always_inline]] inline const char* ReadSimpleOperand(const int32_t* vars, const char* q, uint32_t& value) {
  uint32_t v, digit;
  if (!(kVariableFirst && *q == '%') && (v = DigitValue(*q)) < 10) {
    const char* const start = q;
    while ((digit = DigitValue(*++q)) < 10) v = v * 10 + digit;
    if (q - start > kMaxFastLiteralDigits) return nullptr;
    value = v;
    return q;
  }
  if (!(q = ReadVariableDigits(q, v))) return nullptr;
  value = static_cast<uint32_t>(vars[v]);
  return q;
}

// A numeric argument that is one simple operand and nothing more: where it and its blanks end,
// or nullptr.
[[gnu::always_inline]] inline const char* FastReadNumberAt(const int32_t* vars, const char* q, uint32_t& value) {
  if (!(q = ReadSimpleOperand(vars, q, value))) return nullptr;
  q = FastSkipBlanksAt(q);
  return GoesOn(*q) ? nullptr : q;
}

// The `%N,` that opens a numeric variable command, from the blanks before it: the variable's
// number and where the value begins (its blanks skipped), or nullptr for any other form (one to
// four digits of an existing variable only; the general readers take the rest).
[[gnu::always_inline]] inline const char* FastReadTargetAt(const char* q, uint32_t& number) {
  if (!(q = ReadVariableDigits(FastSkipBlanksAt(q), number))) return nullptr;
  q = FastSkipBlanksAt(q);
  return *q == ',' ? FastSkipBlanksAt(q + 1) : nullptr;
}

// The value of `left op right` where it is final; false for a zero divisor, which the full
// reader reports.
inline bool FastApplyOperator(char op, uint32_t left, uint32_t right, uint32_t& value) {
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

// FastReadValue from just after a first simple operand of the value `left` and its blanks.
[[gnu::always_inline]] inline const char* FastReadValueAfter(EngineState& st, const char* end, uint32_t left,
                                                              uint32_t& value) {
  const int32_t* const vars = st.script.numVars.data();
  uint32_t right = 0;
  int result;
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
  if (const char* afterRight = ReadSimpleOperand(vars, FastSkipBlanksAt(afterOp), right)) {
    end = FastSkipBlanksAt(afterRight);
    if (!GoesOn(*end)) return FastApplyOperator(op, left, right, value) ? end : nullptr;
    // More follows: the machine goes on with the sum begun by both operands.
    if (op == '+' || op == '-') {
      begun = {left, op == '-' ? UINT32_MAX : 0, right, '*'};
    } else if (!FastApplyOperator(op, left, right, begun.product)) {
      return nullptr;
    }
  }
  if (!FastReadExpression(st, end, &begun, result)) return nullptr;
  value = static_cast<uint32_t>(result);
  return st.ScriptText.c_str() + st.ReadPos;
}

// The expression at `q` (blanks already skipped): the end of it with the blanks after it, or
// nullptr when the shortcut gives up. One simple operand, or two joined by one operator, are
// read at once (they are most of what scripts write); anything longer goes on in the state
// machine from where this stopped.
[[gnu::always_inline]] inline const char* FastReadValue(EngineState& st, const char* q, uint32_t& value) {
  uint32_t left = 0;
  if (const char* end = ReadSimpleOperand(st.script.numVars.data(), q, left)) {
    return FastReadValueAfter(st, FastSkipBlanksAt(end), left, value);
  }
  int result;
  if (!FastReadExpression(st, q, nullptr, result)) return nullptr;
  value = static_cast<uint32_t>(result);
  return st.ScriptText.c_str() + st.ReadPos;
}

}  // namespace talemill::fast
