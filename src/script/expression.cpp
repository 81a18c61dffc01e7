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

namespace talemill {

namespace {

constexpr int kMaxParenDepth = 200;

[[noreturn]] void BadExpression(EngineState& st) { FatalError(st, "エラー", "式が間違っています"); }

inline bool IsBlankOrNewline(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Reads the tokens of one expression onto the end of st.script.exprTokens.
void Tokenise(EngineState& st) {
  std::vector<ExprToken>& tokens = st.script.exprTokens;
  bool afterOperand = false;
  int open = 0;
  for (;;) {
    char c = SkipBlanks(st);
    switch (c) {
      case '\0':
        goto done;
      case '(':
        if (++open > kMaxParenDepth) BadExpression(st);
        tokens.push_back({0, '('});
        ++st.ReadPos;
        continue;
      case ')':
        --open;
        tokens.push_back({0, ')'});
        ++st.ReadPos;
        continue;
      case '*':
      case '+':
      case '/':
        if (!afterOperand) BadExpression(st);
        tokens.push_back({0, c});
        afterOperand = false;
        ++st.ReadPos;
        continue;
      case '-':
        if (!afterOperand) tokens.push_back({0, 'n'});
        tokens.push_back({0, '-'});
        afterOperand = false;
        ++st.ReadPos;
        continue;
      case 'm':
      case 'M': {
        const char* p = st.ScriptText.c_str() + st.ReadPos;
        if ((p[1] == 'o' || p[1] == 'O') && (p[2] == 'd' || p[2] == 'D') && IsBlankOrNewline(p[3])) {
          if (!afterOperand) BadExpression(st);
          tokens.push_back({0, '%'});
          afterOperand = false;
          st.ReadPos += 4;
          continue;
        }
        break;
      }
      default:
        break;
    }
    if (afterOperand) break;
    int value = ReadOperand(st);
    tokens.push_back({value, 'n'});
    afterOperand = true;
  }
done:
  if (open != 0) FatalError(st, "エラー", "式のカッコの対応が間違っています");
}

class Evaluator {
 public:
  Evaluator(EngineState& st) : st_(st), stack_(st.script.exprStack), base_(stack_.size()) {}
  ~Evaluator() { stack_.resize(base_); }

  void Push(int32_t v) { stack_.push_back(v); }
  void Apply(char op) {
    if (stack_.size() < base_ + 2) BadExpression(st_);
    int32_t right = stack_.back();
    stack_.pop_back();
    stack_.back() = ApplyOperator(st_, op, stack_.back(), right);
  }
  int32_t Result() {
    if (stack_.size() != base_ + 1) BadExpression(st_);
    return stack_.back();
  }

 private:
  EngineState& st_;
  std::vector<int32_t>& stack_;
  size_t base_;
};

// Converts tokens from `i` on; a nested call stops after the ')' that closes its group.
size_t Convert(EngineState& st, size_t i, size_t end, bool nested, Evaluator& ev) {
  const std::vector<ExprToken>& tokens = st.script.exprTokens;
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
        i = Convert(st, i + 1, end, true, ev);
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

// One comparison term of a condition.
bool CompareTerm(EngineState& st) {
  char first = SkipBlanks(st);
  bool text = first == '"' || first == '$';
  std::string leftText;
  int leftNumber = 0;
  if (text) {
    leftText = ReadString(st);
  } else {
    leftNumber = ReadNumber(st);
  }
  char c = SkipBlanks(st);
  char next = st.At(st.ReadPos + 1);
  enum { Eq, Ne, Lt, Le, Gt, Ge } op;
  int width = 1;
  switch (c) {
    case '=':
      op = Eq;
      if (next == '=') width = 2;
      break;
    case '!':
      if (next != '=') {
        ++st.ReadPos;
        return false;
      }
      op = Ne;
      width = 2;
      break;
    case '<':
      op = next == '>' ? Ne : next == '=' ? Le : Lt;
      if (next == '>' || next == '=') width = 2;
      break;
    case '>':
      op = next == '=' ? Ge : Gt;
      if (next == '=') width = 2;
      break;
    default:
      FatalError(st, "エラー", "if条件式が間違っています。");
  }
  st.ReadPos += width;
  int cmp;
  if (text) {
    std::string right = ReadString(st);
    int r = leftText.compare(right);
    cmp = r < 0 ? -1 : r > 0 ? 1 : 0;
  } else {
    int right = ReadNumber(st);
    cmp = leftNumber < right ? -1 : leftNumber > right ? 1 : 0;
  }
  switch (op) {
    case Eq: return cmp == 0;
    case Ne: return cmp != 0;
    case Lt: return cmp < 0;
    case Le: return cmp <= 0;
    case Gt: return cmp > 0;
    default: return cmp >= 0;
  }
}

// A file-log or label-log term, or a comparison.
bool ConditionTerm(EngineState& st) {
  char c = SkipBlanks(st);
  if (c == 'f' || c == 'l') {
    std::string_view name = ReadTokenView(st);
    if (c == 'f' && name == "fchk") {
      if (st.script.defineMode) FatalError(st, "エラー", "fchk条件式は、定義ブロックでは使えません。");
      std::string file = ReadString(st);
      return st.hooks.isFileLogged && st.hooks.isFileLogged(st, file);
    }
    if (c == 'l' && name == "lchk") {
      if (st.script.defineMode) FatalError(st, "エラー", "lchk条件式は、定義ブロックでは使えません。");
      std::string label = ReadLabel(st);
      return st.hooks.isLabelLogged && st.hooks.isLabelLogged(st, label);
    }
    FatalError(st, "エラー", "if条件式が間違っています。");
  }
  return CompareTerm(st);
}

}  // namespace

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

int ReadNumber(EngineState& st) {
  std::vector<ExprToken>& tokens = st.script.exprTokens;
  size_t base = tokens.size();
  Tokenise(st);
  int32_t result;
  {
    Evaluator ev(st);
    Convert(st, base, tokens.size(), false, ev);
    result = ev.Result();
  }
  tokens.resize(base);
  return result;
}

bool EvalCondition(EngineState& st, ConditionMode mode) {
  for (;;) {
    bool holds = ConditionTerm(st);
    if (mode == ConditionMode::If ? !holds : holds) return false;
    if (SkipBlanks(st) != '&') return true;
    ++st.ReadPos;
    if (st.Cur() == '&') ++st.ReadPos;
  }
}

}  // namespace talemill
