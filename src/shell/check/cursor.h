#pragma once
// Reading position over the script text for the checker. It walks the same grammar as the
// engine's readers (the same byte classes, the same ends of names, numbers and strings) but
// never stops the run: what it cannot read it leaves for the caller to pass over.
#include <string>
#include <string_view>
#include <vector>

#include "core/char_class.h"

namespace talemill::check {

struct Cursor {
  const std::string& text;
  int pos = 0;

  char At(int p) const { return p >= 0 && p < static_cast<int>(text.size()) ? text[static_cast<size_t>(p)] : '\0'; }
  char Cur() const { return At(pos); }
  void SkipBlanks() {
    while (ClassOf(Cur()) & kCharBlank) ++pos;
  }
  // To the newline (not consumed) or the end.
  void SkipToLineEnd();
  // A statement's end as the execution loop meets it: ':', a newline, ';' or the end.
  bool AtStatementEnd() const;
};

// A name (letters and '_' first, then digits too), lower case, blanks after it skipped; empty
// when no name starts here.
std::string ReadName(Cursor& c);

// One argument of a command, as far as the checker tells kinds apart.
struct Item {
  enum Kind { Missing, Number, String, Label, Colour, Word };
  Kind kind = Missing;
  int pos = 0;           // where it starts
  bool literal = false;  // a String made of one "..." literal: `text` holds it
  std::string text;      // the literal, the label name (lower case) or the word
};

// Reads one argument after blanks: a string (literal, $var, the history choices, joined by +),
// a label (*name), a colour (#rrggbb), a number expression, or a word (an alias or a keyword).
Item ReadItem(Cursor& c);
// One operand (literal, %var, ?array, alias), as ReadOperand takes it; false when none starts here.
bool SkipOperand(Cursor& c);
// String terms joined by '+', as ReadString takes them.
void SkipStringExpr(Cursor& c);
// A whole number expression, as ReadNumber takes it; false when none starts here.
bool SkipExpression(Cursor& c);
// The condition of `if` / `notif`, up to the statement that follows it on the line. The
// arguments of its `fchk` and `lchk` terms are added to `tests` (file strings, labels).
void SkipCondition(Cursor& c, std::vector<Item>* tests = nullptr);

}  // namespace talemill::check
