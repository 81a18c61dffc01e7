// Conversions between numbers and text, and string operations.
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/handlers.h"
#include "script/number_text.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr const char* kSyntax = "構文エラー";

// Returns the variable's number, not its text. The number is itself an operand, so after `$`
// either 3 or %2 will do, the latter picking the string variable whose number %2 holds.
int StrVarArgument(EngineState& st, const char* message) {
  if (SkipBlanks(st) != '$') FatalError(st, kSyntax, message);
  ++st.ReadPos;
  int n = ReadOperand(st);
  CheckStrVarNumber(st, n);
  return n;
}

int NumVarArgument(EngineState& st, const char* message) {
  if (SkipBlanks(st) != '%') FatalError(st, kSyntax, message);
  ++st.ReadPos;
  int n = ReadOperand(st);
  CheckNumVarNumber(st, n);
  return n;
}

// The decimal text of `value` in full-width characters.
std::string FullWidthDecimal(int value) {
  static constexpr const char* kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string out;
  // to_string yields only digits and a leading '-', so each digit can index the table: -12 becomes
  // －１２.
  for (char c : std::to_string(value)) out += c == '-' ? "－" : kDigits[c - '0'];
  return out;
}

}  // namespace

// One handler serves both forms: a nonzero cmd.arg selects full-width digits.
void CmdItoa(EngineState& st, const CommandDef& cmd) {
  int n = StrVarArgument(st, "itoaの第一引数は文字変数です。");
  ReadComma(st);
  int value = ReadNumber(st);
  SetStrVar(st, n, cmd.arg ? FullWidthDecimal(value) : std::to_string(value));
}

void CmdAtoi(EngineState& st, const CommandDef&) {
  // The message names itoa: that is the text the scripts' authors know.
  int n = NumVarArgument(st, "itoaの第一引数は文字変数です。");
  ReadComma(st);
  SetNumVar(st, n, ParseIntSaturating(ReadString(st)));
}

void CmdLen(EngineState& st, const CommandDef&) {
  int n = NumVarArgument(st, "lenの第一引数は数字変数です。");
  ReadComma(st);
  // The length is in bytes, so a two-byte character counts as 2.
  SetNumVar(st, n, static_cast<int>(ReadString(st).size()));
}

void CmdMid(EngineState& st, const CommandDef&) {
  int n = StrVarArgument(st, "midの第一引数は文字変数です。");
  ReadComma(st);
  std::string text = ReadString(st);
  ReadComma(st);
  int start = ReadNumber(st);
  ReadComma(st);
  int count = ReadNumber(st);
  // A negative start or count takes nothing.
  if (start < 0 || count <= 0 || static_cast<size_t>(start) > text.size()) {
    SetStrVar(st, n, "");
    return;
  }
  // Start and count are in bytes, start from 0. substr shortens a count that runs past the end:
  // "abcde", 3, 10 gives "de". It throws for a start beyond the end, which the test above rules
  // out; a start equal to the size gives an empty string.
  SetStrVar(st, n, std::string_view(text).substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

void CmdCmp(EngineState& st, const CommandDef&) {
  int n = NumVarArgument(st, "cmpの第一引数は数字変数です。");
  ReadComma(st);
  std::string a = ReadString(st);
  ReadComma(st);
  std::string b = ReadString(st);
  int r = a.compare(b);
  // compare promises only a sign, so the result is reduced to -1, 0 or 1. A prefix sorts first:
  // "ab" against "abc" gives -1.
  SetNumVar(st, n, r < 0 ? -1 : r > 0 ? 1 : 0);
}

// The variables listed decide how many fields are taken: surplus fields are dropped, and surplus
// variables get an empty field. Splitting "a,,b" at ',' into four string variables gives "a", "",
// "b", "".
void CmdSplit(EngineState& st, const CommandDef&) {
  std::string text = ReadString(st);
  ReadComma(st);
  std::string separator = ReadString(st);
  // The size is in bytes, so a two-byte character is refused as well.
  if (separator.size() != 1) FatalError(st, "エラー", "splitの分割文字は一文字です");
  const char sep = separator[0];
  size_t pos = 0;
  bool fieldsLeft = true;
  while (NextIsComma(st)) {
    ReadComma(st);
    // The next field: up to the separator (never inside a two-byte character) or the end.
    std::string field;
    if (fieldsLeft) {
      size_t begin = pos;
      while (pos < text.size() && text[pos] != sep) pos += SjisCharLen(text, pos);
      // A multi-byte step can carry pos beyond the end; clamping keeps the field length within the
      // text.
      if (pos > text.size()) pos = text.size();
      field = text.substr(begin, pos - begin);
      if (pos < text.size()) {
        // Skips the separator. When it was the last byte, fieldsLeft stays true, so the next
        // variable takes the empty field after it.
        ++pos;
      } else {
        fieldsLeft = false;
      }
    }
    char kind = SkipBlanks(st);
    if (kind != '%' && kind != '$') {
      FatalError(st, "エラー", "splitに指定できるのは数字変数か文字変数です（配列は現在のところ不可）");
    }
    ++st.ReadPos;
    // Read after the previous field was stored, so a target such as $%1 uses the value that this
    // same command may just have put in %1.
    int var = ReadOperand(st);
    if (kind == '$') {
      CheckStrVarNumber(st, var);
      SetStrVar(st, var, field);
    } else {
      // The store below indexes numVars directly, so the number has to be checked first.
      CheckNumVarNumber(st, var);
      st.script.numVars[var] = ParseIntSaturating(field);  // no limits applied
    }
  }
}

}  // namespace talemill
