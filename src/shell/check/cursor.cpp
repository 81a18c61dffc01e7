/*
 * Moves a Cursor over script text by recursive descent, evaluating nothing: subscripts hold
 * expressions, expressions hold operands, and operands nest in one another. ReadItem picks a
 * reader from the first character, and SkipCondition uses it for both sides of a comparison.
 * Readers share only the cursor's position and step over trailing blanks, so the caller can test
 * the next character directly. Missing closing brackets and quotes are tolerated.
 */
#include "shell/check/cursor.h"

namespace talemill::check {

namespace {

bool IsDigit(char c) { return ClassOf(c) & kCharDigit; }

// '[' subscript ']' ... after an array number.
void SkipSubscripts(Cursor& c) {
  c.SkipBlanks();
  while (c.Cur() == '[') {
    ++c.pos;
    SkipExpression(c);
    c.SkipBlanks();
    if (c.Cur() == ']') ++c.pos;
    c.SkipBlanks();
  }
}

}  // namespace

bool SkipOperand(Cursor& c) {
  c.SkipBlanks();
  const char ch = c.Cur();
  if (ch == '?') {
    ++c.pos;
    // The array number is itself an operand, so ?%1[2] recurses here for %1 before its subscripts
    // are read.
    SkipOperand(c);
    SkipSubscripts(c);
    return true;
  }
  if (ch == '%') {
    ++c.pos;
    SkipOperand(c);
    c.SkipBlanks();
    return true;
  }
  if (IsDigit(ch) || ch == '+' || ch == '-') {
    // A sign without digits after it still counts as an operand.
    if (!IsDigit(ch)) ++c.pos;
    while (IsDigit(c.Cur())) ++c.pos;
    c.SkipBlanks();
    return true;
  }
  if (ClassOf(ch) & kCharNameStart) {
    ReadName(c);  // a number alias
    return true;
  }
  return false;
}

namespace {

// One string term; `literal` receives a "..." literal's bytes. False when none starts here.
bool SkipStringTerm(Cursor& c, std::string* literal) {
  c.SkipBlanks();
  const char ch = c.Cur();
  if (ch == '"') {
    const int start = ++c.pos;
    while (c.Cur() != '"' && c.Cur() != '\n' && c.Cur() != '\0') ++c.pos;
    // An unclosed literal ends at its newline, which stays unread so that the statement still ends
    // there.
    if (literal) *literal = c.text.substr(static_cast<size_t>(start), static_cast<size_t>(c.pos - start));
    if (c.Cur() == '"') ++c.pos;
    c.SkipBlanks();
    return true;
  }
  if (ch == '$') {
    ++c.pos;
    SkipOperand(c);
    c.SkipBlanks();
    return true;
  }
  if (ch == '(' || ch == '[') {
    // The file-history and label-history choices: a name in brackets, then two terms.
    ++c.pos;
    if (ch == '(') {
      SkipStringTerm(c, nullptr);
    } else {
      c.SkipBlanks();
      if (c.Cur() == '*') ++c.pos;
      ReadName(c);
    }
    if (c.Cur() == ')' || c.Cur() == ']') ++c.pos;
    SkipStringTerm(c, nullptr);
    SkipStringTerm(c, nullptr);
    return true;
  }
  if (ClassOf(ch) & kCharNameStart) {
    ReadName(c);  // a string alias
    return true;
  }
  return false;
}

}  // namespace

void SkipStringExpr(Cursor& c) {
  SkipStringTerm(c, nullptr);
  while (c.Cur() == '+') {
    ++c.pos;
    SkipStringTerm(c, nullptr);
  }
}

void Cursor::SkipToLineEnd() {
  while (Cur() != '\n' && Cur() != '\0') ++pos;
}

bool Cursor::AtStatementEnd() const {
  const char c = Cur();
  return c == ':' || c == '\n' || c == ';' || c == '\0';
}

// Blanks before the name are consumed even when the result is empty; a caller that needs the old
// position must save it.
std::string ReadName(Cursor& c) {
  c.SkipBlanks();
  std::string name;
  if (!(ClassOf(c.Cur()) & kCharNameStart)) return name;
  while (ClassOf(c.Cur()) & kCharName) name += static_cast<char>(kCharTables.lower[static_cast<uint8_t>(c.text[static_cast<size_t>(c.pos++)])]);
  c.SkipBlanks();
  return name;
}

// Operands and operators must alternate, tracked by afterOperand. In (%1+2)*3 the '-' or '+' after
// an operand is an operator, while in -3 it is the operand's sign. In "2 3" the scan stops before
// the 3, and a ')' with no open '(' is left for the caller.
bool SkipExpression(Cursor& c) {
  bool afterOperand = false, any = false;
  int depth = 0;
  for (;;) {
    c.SkipBlanks();
    const char ch = c.Cur();
    if (ch == '(' && !afterOperand) {
      ++depth;
      ++c.pos;
    } else if (ch == ')' && depth > 0) {
      --depth;
      ++c.pos;
    } else if ((ch == '*' || ch == '+' || ch == '/') && afterOperand) {
      ++c.pos;
      afterOperand = false;
    } else if (ch == '-' && afterOperand) {
      ++c.pos;
      afterOperand = false;
    } else if (afterOperand && (ch == 'm' || ch == 'M') && (c.At(c.pos + 1) | 0x20) == 'o' &&
               (c.At(c.pos + 2) | 0x20) == 'd' && (ClassOf(c.At(c.pos + 3)) & kCharBlank)) {
      // The blank required after "mod" keeps a following statement whose name merely starts with
      // those letters from being taken as the operator.
      c.pos += 4;
      afterOperand = false;
    } else if (afterOperand || !SkipOperand(c)) {
      return any;
    } else {
      afterOperand = any = true;
    }
  }
}

Item ReadItem(Cursor& c) {
  c.SkipBlanks();
  Item item;
  item.pos = c.pos;
  const char ch = c.Cur();
  if (ch == '"' || ch == '$' || ch == '[' ) {
    item.kind = Item::String;
    std::string first;
    SkipStringTerm(c, &first);
    // "a"+$1 is not a literal, since its full value is unknown here; text then stays empty.
    item.literal = ch == '"' && c.Cur() != '+';
    while (c.Cur() == '+') {
      ++c.pos;
      SkipStringTerm(c, nullptr);
    }
    if (item.literal) item.text = std::move(first);
  } else if (ch == '*') {
    ++c.pos;
    item.kind = Item::Label;
    item.text = ReadName(c);
  } else if (ch == '#') {
    item.kind = Item::Colour;
    ++c.pos;
    while (ClassOf(c.Cur()) & kCharName) ++c.pos;
    c.SkipBlanks();
  } else if ((ClassOf(ch) & kCharNameStart)) {
    // A word: a keyword (off, clear, white), a position (l, c, r), or an alias in an expression.
    const int start = c.pos;
    item.text = ReadName(c);
    item.kind = Item::Word;
    // off followed by ',' stays a Word, but in width*2 the name is only the first operand, so the
    // cursor goes back and reads the whole expression.
    if (!c.AtStatementEnd() && c.Cur() != ',') {
      c.pos = start;
      SkipExpression(c);
      item.kind = Item::Number;
    }
  } else if (SkipExpression(c)) {
    item.kind = Item::Number;
  }
  return item;
}

void SkipCondition(Cursor& c, std::vector<Item>* tests) {
  for (;;) {
    c.SkipBlanks();
    const int start = c.pos;
    const std::string word = (ClassOf(c.Cur()) & kCharNameStart) ? ReadName(c) : std::string();
    if (word == "fchk" || word == "lchk") {
      const Item item = ReadItem(c);
      if (tests) tests->push_back(item);
    } else {
      // The word may be an alias that starts a comparison, so it is read again as an item.
      c.pos = start;
      ReadItem(c);
      c.SkipBlanks();
      while (c.Cur() == '=' || c.Cur() == '!' || c.Cur() == '<' || c.Cur() == '>') ++c.pos;
      ReadItem(c);
    }
    c.SkipBlanks();
    if (c.Cur() != '&') return;
    ++c.pos;
    if (c.Cur() == '&') ++c.pos;
  }
}

}  // namespace talemill::check
