// Expressions are read in two steps: the tokens up to the end of the expression, then a
// conversion to postfix order that is evaluated as it is produced. Two pending slots (one
// multiplicative, one additive operator) give * / mod precedence over + and -; a negation is
// read as "0 -" at the additive level, so 2*-3 is 2*0-3.
#include "script/expression.h"

#include <climits>
#include <cstdint>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "script/readers.h"
#include "script/script_state.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr int kMaxParenDepth = 200;

[[noreturn]] void BadExpression(EngineState& st) { FatalError(st, "エラー", "式が間違っています"); }

inline bool IsBlankOrNewline(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The tokens of one expression: held on the C stack, moved to the script record's spill
// vector when an expression is unusually long. Nested expressions (subscripts) read while the
// outer one is being tokenised append after it and cut the vector back when done.
class TokenList {
 public:
  explicit TokenList(std::vector<ExprToken>& spill) : spill_(spill), base_(spill.size()) {}
  ~TokenList() {
    if (onHeap_) spill_.resize(base_);
  }
  TokenList(const TokenList&) = delete;
  TokenList& operator=(const TokenList&) = delete;

  void Push(int32_t value, char kind) {
    if (!onHeap_) {
      if (size_ < kInline) {
        local_[size_++] = {value, kind};
        return;
      }
      spill_.insert(spill_.end(), local_, local_ + size_);
      onHeap_ = true;
    }
    spill_.push_back({value, kind});
    ++size_;
  }
  const ExprToken* Data() const { return onHeap_ ? spill_.data() + base_ : local_; }
  size_t Size() const { return size_; }

 private:
  static constexpr size_t kInline = 32;
  std::vector<ExprToken>& spill_;
  size_t base_;
  size_t size_ = 0;
  bool onHeap_ = false;
  ExprToken local_[kInline];
};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The common operand `%N` read directly; false (nothing consumed) for any other form, which then
// goes through ReadOperand with its errors.
bool ReadSimpleVariable(EngineState& st, int& value) {
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos + 1;
  if (!IsDigit(p[pos])) return false;
  int n = 0, digits = 0;
  while (IsDigit(p[pos])) {
    n = n * 10 + (p[pos++] - '0');
    if (++digits > 4) return false;
  }
  if (n >= kVariableCount) return false;
  while (p[pos] == ' ' || p[pos] == '\t') ++pos;
  st.ReadPos = pos;
  value = st.script.numVars[n];
  return true;
}

// Reads the tokens of one expression.
void Tokenise(EngineState& st, TokenList& tokens) {
  const char* p = st.ScriptText.c_str();
  bool afterOperand = false;
  int open = 0;
  for (;;) {
    int pos = st.ReadPos;
    while (p[pos] == ' ' || p[pos] == '\t') ++pos;
    st.ReadPos = pos;
    const char c = p[pos];
    switch (c) {
      case '\0':
        goto done;
      case '(':
        if (++open > kMaxParenDepth) BadExpression(st);
        tokens.Push(0, '(');
        ++st.ReadPos;
        continue;
      case ')':
        --open;
        tokens.Push(0, ')');
        ++st.ReadPos;
        continue;
      case '*':
      case '+':
      case '/':
        if (!afterOperand) BadExpression(st);
        tokens.Push(0, c);
        afterOperand = false;
        ++st.ReadPos;
        continue;
      case '-':
        if (!afterOperand) tokens.Push(0, 'n');
        tokens.Push(0, '-');
        afterOperand = false;
        ++st.ReadPos;
        continue;
      case 'm':
      case 'M':
        if ((p[pos + 1] == 'o' || p[pos + 1] == 'O') && (p[pos + 2] == 'd' || p[pos + 2] == 'D') &&
            IsBlankOrNewline(p[pos + 3])) {
          if (!afterOperand) BadExpression(st);
          tokens.Push(0, '%');
          afterOperand = false;
          st.ReadPos += 4;
          continue;
        }
        break;
      default:
        break;
    }
    if (afterOperand) break;
    int value;
    if (c != '%' || st.script.debug.windowOpen || !ReadSimpleVariable(st, value)) value = ReadOperand(st);
    tokens.Push(value, 'n');
    afterOperand = true;
  }
done:
  if (open != 0) FatalError(st, "エラー", "式のカッコの対応が間違っています");
}

// The value stack of one evaluation (evaluations never nest).
class Evaluator {
 public:
  Evaluator(EngineState& st, size_t maxValues) : st_(st) {
    if (maxValues > kInline) {
      st.script.exprStack.resize(maxValues);
      data_ = st.script.exprStack.data();
    }
  }
  void Push(int32_t v) { data_[size_++] = v; }
  void Apply(char op) {
    if (size_ < 2) BadExpression(st_);
    --size_;
    data_[size_ - 1] = ApplyOperator(st_, op, data_[size_ - 1], data_[size_]);
  }
  int32_t Result() {
    if (size_ != 1) BadExpression(st_);
    return data_[0];
  }

 private:
  static constexpr size_t kInline = 32;
  EngineState& st_;
  int32_t local_[kInline];
  int32_t* data_ = local_;
  size_t size_ = 0;
};

// Converts tokens from `i` on; a nested call stops after the ')' that closes its group.
size_t Convert(EngineState& st, const ExprToken* tokens, size_t i, size_t end, bool nested, Evaluator& ev) {
  char pendingMul = 0, pendingAdd = 0;
  while (i < end) {
    const ExprToken t = tokens[i];
    switch (t.kind) {
      case 'n':
        ev.Push(t.value);
        if (pendingMul) ev.Apply(pendingMul);
        ++i;
        break;
      case '*':
      case '/':
      case '%':
        pendingMul = t.kind;
        ++i;
        break;
      case '+':
      case '-':
        if (pendingAdd) ev.Apply(pendingAdd);
        pendingMul = 0;
        pendingAdd = t.kind;
        ++i;
        break;
      case '(':
        i = Convert(st, tokens, i + 1, end, true, ev);
        if (pendingMul) ev.Apply(pendingMul);
        break;
      default:  // ')'
        if (!nested) BadExpression(st);
        ++i;
        goto done;
    }
  }
done:
  if (pendingAdd) ev.Apply(pendingAdd);
  return i;
}

enum class Comparison { Eq, Ne, Lt, Le, Gt, Ge, FalseTerm };

// The comparison operator after blanks; a '!' without '=' makes the term false.
Comparison ReadComparison(EngineState& st) {
  char c = SkipBlanks(st);
  char next = c ? st.ScriptText.c_str()[st.ReadPos + 1] : '\0';
  Comparison op;
  int width = 1;
  switch (c) {
    case '=':
      op = Comparison::Eq;
      if (next == '=') width = 2;
      break;
    case '!':
      if (next != '=') {
        ++st.ReadPos;
        return Comparison::FalseTerm;
      }
      op = Comparison::Ne;
      width = 2;
      break;
    case '<':
      op = next == '>' ? Comparison::Ne : next == '=' ? Comparison::Le : Comparison::Lt;
      if (next == '>' || next == '=') width = 2;
      break;
    case '>':
      op = next == '=' ? Comparison::Ge : Comparison::Gt;
      if (next == '=') width = 2;
      break;
    default:
      FatalError(st, "エラー", "if条件式が間違っています。");
  }
  st.ReadPos += width;
  return op;
}

bool Holds(Comparison op, int cmp) {
  switch (op) {
    case Comparison::Eq: return cmp == 0;
    case Comparison::Ne: return cmp != 0;
    case Comparison::Lt: return cmp < 0;
    case Comparison::Le: return cmp <= 0;
    case Comparison::Gt: return cmp > 0;
    case Comparison::Ge: return cmp >= 0;
    default: return false;
  }
}

[[gnu::noinline]] bool CompareTexts(EngineState& st) {
  std::string left = ReadString(st);
  Comparison op = ReadComparison(st);
  if (op == Comparison::FalseTerm) return false;
  std::string right = ReadString(st);
  int r = left.compare(right);
  return Holds(op, r < 0 ? -1 : r > 0 ? 1 : 0);
}

// One comparison term of a condition: texts when the left side begins with '"' or '$'.
bool CompareTerm(EngineState& st, char first) {
  if (first == '"' || first == '$') return CompareTexts(st);
  int left = ReadNumber(st);
  Comparison op = ReadComparison(st);
  if (op == Comparison::FalseTerm) return false;
  int right = ReadNumber(st);
  return Holds(op, left < right ? -1 : left > right ? 1 : 0);
}

}  // namespace

bool ReadConditionTerm(EngineState& st) {
  char c = SkipBlanks(st);
  if (c == 'f' || c == 'l') {
    std::string_view name = ReadTokenView(st);
    if (c == 'f' && name == "fchk") {
      if (st.script.defineMode) FatalError(st, "エラー", "fchk条件式は、定義ブロックでは使えません。");
      std::string file = ReadString(st);
      return st.script.calls.isFileLogged && st.script.calls.isFileLogged(st, file);
    }
    if (c == 'l' && name == "lchk") {
      if (st.script.defineMode) FatalError(st, "エラー", "lchk条件式は、定義ブロックでは使えません。");
      std::string label = ReadLabel(st);
      return st.script.calls.isLabelLogged && st.script.calls.isLabelLogged(st, label);
    }
    FatalError(st, "エラー", "if条件式が間違っています。");
  }
  return CompareTerm(st, c);
}

int ApplyOperator(EngineState& st, char op, int left, int right) {
  uint32_t l = static_cast<uint32_t>(left), r = static_cast<uint32_t>(right);
  switch (op) {
    case '+': return static_cast<int32_t>(l + r);
    case '-': return static_cast<int32_t>(l - r);
    case '*': return static_cast<int32_t>(l * r);
    case '/':
      if (right == 0) FatalError(st, "０除算エラー", "０で除算しました。");
      if (left == INT_MIN && right == -1) return INT_MIN;
      return left / right;
    default:
      if (right == 0) FatalError(st, "０除算エラー", "０で剰余演算しました。");
      if (right == -1) return 0;
      return left % right;
  }
}

int FullReadNumber(EngineState& st) {
  TokenList tokens(st.script.exprTokens);
  Tokenise(st, tokens);
  Evaluator ev(st, tokens.Size());
  Convert(st, tokens.Data(), 0, tokens.Size(), false, ev);
  return ev.Result();
}

}  // namespace talemill
