/*
 * Parses command arguments in place, evaluating them while moving ReadPos through ScriptText.
 * Operands, strings, labels and array references call one another, so an argument can nest, and
 * ReadDepth bounds that recursion through a counter in the engine state. Names pass through a
 * single token buffer with its hash, so an alias must be looked up before the next token is read.
 * Array references are read first and checked afterwards, once all subscripts are known.
 */
#include "script/readers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/debug_trace.h"
#include "script/fast_readers.h"
#include "script/token_reader.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr int kMaxReadDepth = 200;  // operands nested in operands; deeper is refused

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Guards the recursion of operands inside operands (%%%%…, ?1[?1[…]]).
struct ReadDepth {
  // The count lives in the engine state, so number operands and string choices nested in each
  // other share one limit: the 200th open level passes, the 201st is refused. The destructor gives
  // the level back when the scope ends.
  explicit ReadDepth(EngineState& st) : st_(st) {
    if (++st_.script.readDepth > kMaxReadDepth) FatalError(st_, "エラー", "式が間違っています");
  }
  ~ReadDepth() { --st_.script.readDepth; }
  EngineState& st_;
};

// The debug window's line for a read; only built while the window is open.
void TraceRead(EngineState& st, const char* format, int number, int value) {
  char line[96];
  std::snprintf(line, sizeof line, format, number, value);
  DebugTraceAccess(st, line);
}

// A decimal literal at ReadPos (the sign already consumed).
int ReadLiteral(EngineState& st, int sign) {
  const char* p = st.ScriptText.c_str();
  int start = st.ReadPos;
  int pos = start;
  int64_t value = 0;
  while (IsDigit(p[pos])) {
    // Tested before the digit is added, so the message includes the first digit too many. Leading
    // zeros count towards the limit.
    if (pos - start == kMaxLiteralDigits) {
      std::string digits(p + start, static_cast<size_t>(pos - start + 1));
      FatalErrorF(st, "構文エラー", "数字が長すぎます。:%s", digits.c_str());
    }
    value = value * 10 + (p[pos] - '0');
    ++pos;
  }
  st.ReadPos = pos;
  SkipBlanks(st);
  // The sign is applied in 64 bits before the clamp, so where the digit limit admits it,
  // -2147483648 is kept exactly although its digits alone exceed INT_MAX.
  value *= sign;
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// One string term; appends it to `out`.
void ReadStringTerm(EngineState& st, std::string& out);

void ReadStringLiteral(EngineState& st, std::string& out) {
  const char* p = st.ScriptText.c_str();
  int start = ++st.ReadPos;
  int pos = start;
  // There are no escapes: the next quote byte ends the literal. Shift-JIS trail bytes start at
  // 0x40, so half a character cannot pass for a quote or a line feed. The terminating NUL stops
  // the scan at the end of the script.
  while (p[pos] != '"') {
    if (p[pos] == '\n' || p[pos] == '\0') {
      st.ReadPos = pos;
      FatalError(st, "構文エラー", "文字列中に改行が有ります。");
    }
    // A literal may hold at most kMaxStringBytes - 1 bytes; the message also shows the first byte
    // beyond that.
    if (pos - start == kMaxStringBytes - 1) {
      std::string text(p + start, static_cast<size_t>(pos - start + 1));
      st.ReadPos = pos;
      FatalErrorF(st, "構文エラー", "文字列が長すぎます。:%s", text.c_str());
    }
    ++pos;
  }
  out.append(p + start, static_cast<size_t>(pos - start));
  st.ReadPos = pos + 1;
  SkipBlanks(st);
}

// The "(file)" and "[label]" choices: the first of the next two terms when the name is in its
// log, else the second.
void ReadLogChoice(EngineState& st, bool logged, std::string& out) {
  // Both terms are read whichever is chosen, so ReadPos ends past the pair. Each is a single term:
  // a '+' after the second joins the whole choice to what follows.
  std::string first, second;
  ReadStringTerm(st, first);
  ReadStringTerm(st, second);
  out += logged ? first : second;
}

// Chooses the form by the first byte and appends to `out`, keeping what earlier terms put there.
// Each branch ends with trailing blanks skipped, which is why ReadString and the ')' test can look
// at Cur() directly.
void ReadStringTerm(EngineState& st, std::string& out) {
  char c = SkipBlanks(st);
  if (c == '"') {
    ReadStringLiteral(st, out);
  } else if (c == '$') {
    ++st.ReadPos;
    // One operand, not an expression: in $1+"a" the '+' is left for ReadString as a join.
    int n = ReadOperand(st);
    SkipBlanks(st);
    CheckStrVarNumber(st, n);
    out += st.script.strVars[n];
    if (st.script.debug.windowOpen) {
      char head[48];
      std::snprintf(head, sizeof head, "文字列変数$%dへアクセス：値\"", n);
      DebugTraceAccess(st, head + st.script.strVars[n] + "\"");
    }
  } else if (c == '(') {
    ++st.ReadPos;
    std::string file;
    {
      // This level is released before the two choices take theirs, so the count follows nesting
      // rather than the number of parts.
      ReadDepth depth(st);
      ReadStringTerm(st, file);
    }
    if (st.Cur() != ')') FatalError(st, "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。");
    ++st.ReadPos;
    // With no callback registered the file counts as not logged, and the second term is used.
    bool logged = st.script.calls.isFileLogged && st.script.calls.isFileLogged(st, file);
    ReadDepth depth(st);
    ReadLogChoice(st, logged, out);
  } else if (c == '[') {
    ++st.ReadPos;
    std::string label = ReadLabel(st);
    if (st.Cur() != ']') FatalError(st, "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。");
    ++st.ReadPos;
    bool logged = st.script.calls.isLabelLogged && st.script.calls.isLabelLogged(st, label);
    ReadDepth depth(st);
    ReadLogChoice(st, logged, out);
  } else {
    std::string_view name = ReadTokenView(st);
    const StringAlias* alias = FindStringAlias(st, name, st.script.tokenHash);
    if (!alias) FatalError(st, "構文エラー", "文字列が来るべきところに文字列がありません。");
    out += alias->text;
    SkipBlanks(st);
  }
}

}  // namespace

char SkipBlanks(EngineState& st) {
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  st.ReadPos = pos;
  return p[pos];
}

char ReadComma(EngineState& st) {
  if (SkipBlanks(st) != ',') FatalError(st, "構文エラー", "コンマが必要なところにコンマが有りません。");
  ++st.ReadPos;
  return SkipBlanks(st);
}

bool NextIsComma(EngineState& st) { return SkipBlanks(st) == ','; }

// Expects kMaxTokenBytes characters already in the buffer and `pos` at the one too many; the
// message shows both.
void TokenTooLong(EngineState& st, int pos) {
  ScriptState& s = st.script;
  std::string name(s.token, static_cast<size_t>(s.tokenLength = kMaxTokenBytes));
  name.push_back(static_cast<char>(kCharTables.lower[static_cast<uint8_t>(st.ScriptText.c_str()[pos])]));
  st.ReadPos = pos;
  FatalErrorF(st, "命令エラー", "長すぎるトークンです:%s", name.c_str());
}

// Lowers the name into the token buffer and hashes it, without moving ReadPos except on error. The
// first byte is stored before any class test, so the caller must know that it starts a name.
ScannedName ScanLongName(EngineState& st, const char* p, int pos) {
  ScriptState& s = st.script;
  int len = 0;
  do {
    if (len == kMaxTokenBytes) TokenTooLong(st, pos);
    s.token[len++] = static_cast<char>(kCharTables.lower[static_cast<uint8_t>(p[pos++])]);
  } while (ClassOf(p[pos]) & kCharName);
  // Zeroes the bytes after the name, so that a word loaded from a short token holds no leftovers
  // of an earlier one. The buffer needs these eight bytes beyond the longest name.
  std::memset(s.token + len, 0, 8);
  s.tokenLength = len;
  s.tokenHash = HashPaddedName(s.token, static_cast<size_t>(len));
  return {LoadWord(s.token), s.tokenHash, len};
}

std::string_view ReadTokenView(EngineState& st) { return ScanToken(st); }

std::string ReadToken(EngineState& st) { return std::string(ReadTokenView(st)); }

int ReadOperand(EngineState& st) {
  char c = SkipBlanks(st);
  if (c == '?') {
    ++st.ReadPos;
    ReadDepth depth(st);
    ArrayRef ref = ReadArrayRef(st);
    ScriptArray& a = CheckArrayRef(st, ref);
    int value = a.elements[static_cast<size_t>(ArrayOffset(a, ref.subscripts, ref.count))];
    if (st.script.debug.windowOpen) TraceRead(st, "配列変数?%dへアクセス：値%d", ref.number, value);
    return value;
  }
  if (c == '%') {
    // The number after '%' is itself an operand, so variables can be chained: with variable 3
    // holding 7, "%%3" reads variable 7.
    ++st.ReadPos;
    int n;
    {
      ReadDepth depth(st);
      n = ReadOperand(st);
    }
    SkipBlanks(st);
    CheckNumVarNumber(st, n);
    if (st.script.debug.windowOpen) TraceRead(st, "数字変数%%%dへアクセス：値%d", n, st.script.numVars[n]);
    return st.script.numVars[n];
  }
  if (IsDigit(c)) return ReadLiteral(st, 1);
  if (c == '+' || c == '-') {
    // With no digit right after the sign, ReadLiteral returns 0 and leaves the next nonblank byte
    // unread.
    ++st.ReadPos;
    return ReadLiteral(st, c == '-' ? -1 : 1);
  }
  std::string_view name = ReadTokenView(st);
  const NumberAlias* alias = FindNumberAlias(st, name, st.script.tokenHash);
  if (!alias) FatalError(st, "構文エラー", "数字がくるべきところに数字がありません。");
  SkipBlanks(st);
  if (st.script.debug.windowOpen) {
    char line[320];
    std::snprintf(line, sizeof line, "エイリアス%sへアクセス：値%d", alias->name.c_str(), alias->value);
    DebugTraceAccess(st, line);
  }
  return alias->value;
}

std::string ReadString(EngineState& st) {
  std::string out;
  ReadStringTerm(st, out);
  while (st.Cur() == '+') {
    ++st.ReadPos;
    ReadStringTerm(st, out);
    // Cut after each join rather than once at the end, so a long chain cannot grow `out` without
    // bound while its remaining terms are still read.
    if (out.size() > static_cast<size_t>(kMaxStringBytes)) TruncateSjis(out, kMaxStringBytes);
  }
  return out;
}

std::string ReadLabel(EngineState& st) {
  char c = SkipBlanks(st);
  if (c == '"' || c == '$') {
    std::string s = ReadString(st);
    if (s.empty() || s[0] != '*') {
      FatalError(st, "実行時エラー",
                 "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。");
    }
    // The string form keeps its letter case, unlike the token form below; "*Start" gives "Start".
    return s.substr(1);
  }
  if (c == '*') {
    ++st.ReadPos;
    return ReadToken(st);
  }
  FatalError(st, "構文エラー", "ラベル名が来るべきところにラベル名が来ませんでした。");
}

ArrayRef ReadArrayRef(EngineState& st) {
  ArrayRef ref;
  ref.number = ReadOperand(st);
  SkipBlanks(st);
  // The array number is one operand, but each subscript is a whole expression: "?1[2][%3+1]" gives
  // number 1 and two subscripts. The bound on `count` stops the loop before another '[' could
  // overrun the array.
  while (ref.count < kMaxArrayDimensions && st.Cur() == '[') {
    ++st.ReadPos;
    ref.subscripts[ref.count++] = ReadNumber(st);
    if (SkipBlanks(st) != ']') FatalError(st, "エラー", "配列変数指定が間違っています。");
    ++st.ReadPos;
    SkipBlanks(st);
  }
  return ref;
}

ScriptArray& CheckArrayRef(EngineState& st, const ArrayRef& ref, bool allowWholeLastDimension) {
  ScriptArray* a = FindArray(st, ref.number);
  if (!a) FatalError(st, "エラー", "未宣言の配列変数を使いました。");
  int dims = static_cast<int>(a->maxima.size());
  // With the flag set, a two-dimensional array takes one or two subscripts; without it, exactly
  // two.
  if (ref.count != dims && !(allowWholeLastDimension && ref.count == dims - 1)) {
    FatalError(st, "エラー", "配列の添字指定が間違っています。");
  }
  for (int d = 0; d < ref.count; ++d) {
    // The maximum is itself a legal subscript: 5 allows 0 to 5.
    int max = a->maxima[static_cast<size_t>(d)];
    // A negative subscript is outside the declared range as well.
    if (ref.subscripts[d] < 0 || ref.subscripts[d] > max) {
      FatalErrorF(st, "エラー", "配列の添字が宣言された範囲を超えています（第%d次元 最大値%d 指定値%d）", d + 1, max,
                  ref.subscripts[d]);
    }
  }
  return *a;
}

// The result refers into the array's own storage, so a write through it changes the script's
// array; do not keep it across anything that may resize that storage.
int32_t& ReadArrayElement(EngineState& st) {
  ArrayRef ref = ReadArrayRef(st);
  ScriptArray& a = CheckArrayRef(st, ref);
  return a.elements[static_cast<size_t>(ArrayOffset(a, ref.subscripts, ref.count))];
}

namespace {
constexpr std::string_view kColourFormMessage =
    "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。";
}  // namespace

// Takes exactly six digits, high digit first, so 75fe1b becomes 0x75FE1B. ReadPos is not moved;
// that is the caller's part.
int ParseColour(EngineState& st, int pos) {
  int value = 0;
  for (int i = 0; i < 6; ++i) {
    char c = st.At(pos + i);
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      FatalError(st, "構文エラー", kColourFormMessage);
    }
    value = value * 16 + digit;
  }
  return value;
}

int ReadColour(EngineState& st, std::string_view missingHashMessage, std::string_view title) {
  // A command that gives no text of its own for a missing '#' shows the colour form, never an
  // empty box.
  if (SkipBlanks(st) != '#') FatalError(st, title, missingHashMessage.empty() ? kColourFormMessage : missingHashMessage);
  int colour = ParseColour(st, st.ReadPos + 1);
  // The '#' and its six digits. Blanks after them are left, unlike in most readers here.
  st.ReadPos += 7;
  return colour;
}

// Returns which variable is meant, not its value, so that a command can store into it.
int ReadNumVarRef(EngineState& st, std::string_view missingMessage, std::string_view title) {
  if (SkipBlanks(st) != '%') FatalError(st, title, missingMessage);
  ++st.ReadPos;
  return ReadNumVarNumber(st);
}

int ReadStrVarRef(EngineState& st, std::string_view missingMessage, std::string_view title) {
  if (SkipBlanks(st) != '$') FatalError(st, title, missingMessage);
  ++st.ReadPos;
  int n = ReadVariableNumber(st);
  CheckStrVarNumber(st, n);
  return n;
}

}  // namespace talemill
