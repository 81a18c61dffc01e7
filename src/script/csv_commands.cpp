// CSV files: one open at a time, read field by field or written line by line.
#include <string>

#include "core/engine_state.h"
#include "script/work_cost.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "platform/files.h"
#include "platform/process.h"
#include "script/csv.h"
#include "script/game_files.h"
#include "script/handlers.h"
#include "script/number_text.h"
#include "script/readers.h"
#include "script/script_keys.h"
#include "script/variables.h"

namespace talemill {

namespace {

// Limit on the bytes kept of one field. Longer fields are still read up to their separator, so the
// next read starts at the right place.
constexpr size_t kFieldBytes = 511;

CsvFile& OpenFile(EngineState& st) {
  // An empty name marks that no file is open. The reference leads into the script state, so
  // changes to the read position or the line flag last from one command to the next.
  CsvFile& f = st.script.csv;
  if (f.name.empty()) FatalError(st, "エラー", "csvファイルを開いていません。");
  return f;
}

// The next byte of the file, unscrambled; -1 at the end.
int NextByte(CsvFile& f) {
  if (f.readPos >= f.bytes.size()) {
    // The end is noticed only by a read that finds no byte left. After a field closed by the
    // file's last newline, csveof still gives 0; a last field without a newline sets the flag
    // while it is read.
    f.atEnd = true;
    return -1;
  }
  uint8_t b = static_cast<uint8_t>(f.bytes[f.readPos++]);
  // XOR with the same key both hides and restores a byte, so this matches what Write does.
  return f.scrambled ? b ^ kScrambleKeyData : b;
}

// A comma, a newline or the end of the file closes the field. Quotation marks have no special
// meaning: they stay in the text, and a comma between them still separates.
std::string ReadTextField(CsvFile& f) {
  std::string field;
  for (int b = NextByte(f); b >= 0 && b != ',' && b != '\n'; b = NextByte(f)) {
    if (b == '\r') continue;
    if (field.size() < kFieldBytes) field.push_back(static_cast<char>(b));
    if (IsSjisLead(static_cast<unsigned char>(b))) {
      // The second byte of a two-byte character is taken together with the first and is not tested
      // as a separator.
      int trail = NextByte(f);
      if (trail < 0) break;
      if (field.size() < kFieldBytes) field.push_back(static_cast<char>(trail));
    }
  }
  return field;
}

int ReadNumberField(CsvFile& f) {
  std::string digits;
  for (int b = NextByte(f); b >= 0 && b != ',' && b != '\n'; b = NextByte(f)) {
    // Blanks are dropped wherever they stand, so a field of `1 2` is parsed as 12.
    if (b == '\t' || b == '\r' || b == ' ') continue;
    if (digits.size() < kFieldBytes) digits.push_back(static_cast<char>(b));
  }
  return ParseIntSaturating(digits);
}

// Appends to out and touches no file. Separators and line breaks must go through here as well, or
// a scrambled file would hold plain bytes among the others.
void Write(const CsvFile& f, std::string& out, std::string_view text) {
  for (char c : text) out.push_back(f.scrambled ? static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleKeyData) : c);
}

}  // namespace

void CloseCsvFile(EngineState& st) {
  CsvFile& f = st.script.csv;
  if (f.name.empty()) return;
  // The copy is deleted first, because resetting the record also clears its path and its mark as
  // temporary. No file handle is kept open between commands, so nothing else needs closing.
  if (f.temporaryCopy) platform::RemoveFile(f.hostPath);
  f = CsvFile{};
}

void CmdCsvOpen(EngineState& st, const CommandDef&) {
  std::string name = ReadString(st);
  ReadComma(st);
  std::string mode = ReadString(st);
  CsvFile& f = st.script.csv;
  if (!f.name.empty()) FatalError(st, "エラー", "CSVファイルを二つ同時に開こうとしました。");
  const char* kCannotOpen = "csvファイルが開けません。";
  ChargeFileOpen(st);
  // Everything is collected in a local record and moved into the state at the end, so the state
  // never shows a half-opened file.
  CsvFile opened;
  opened.name = name;
  opened.scrambled = mode == "rc" || mode == "wc";
  if (mode == "r" || mode == "rc") {
    // A file in the game folder comes before one of the same name that has to be extracted.
    std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
    if (path && platform::IsRegularFile(*path)) {
      opened.hostPath = *path;
    } else if (st.script.calls.extractResource && st.script.calls.extractResource(st, name, opened.hostPath)) {
      opened.temporaryCopy = true;
    } else {
      FatalError(st, "エラー", kCannotOpen);
    }
    if (!platform::ReadWholeFile(opened.hostPath, opened.bytes)) {
      // The state does not know this copy yet, so CloseCsvFile could not delete it later.
      if (opened.temporaryCopy) platform::RemoveFile(opened.hostPath);
      FatalError(st, "エラー", kCannotOpen);
    }
  } else if (mode == "w" || mode == "wc") {
    std::optional<std::string> path = WritableGamePath(st, name);
    ChargeFileWrite(st);
    // The file exists, empty, from the moment it is opened.
    if (!path || !platform::WriteFileAtomic(st.shell.gameDir, *path, "")) FatalError(st, "エラー", kCannotOpen);
    opened.hostPath = *path;
    opened.writing = true;
    // Keeps the first csvwrite from putting a line break at the top of the file.
    opened.atLineStart = true;
  } else {
    FatalError(st, "エラー", kCannotOpen);
  }
  f = std::move(opened);
}

void CmdCsvClose(EngineState& st, const CommandDef&) { CloseCsvFile(st); }

void CmdCsvRead(EngineState& st, const CommandDef&) {
  CsvFile& f = OpenFile(st);
  // Each variable takes the next field, across line ends too. On a file opened for writing, the
  // variables get an empty string or 0.
  for (;;) {
    char kind = SkipBlanks(st);
    if (kind != '%' && kind != '$') FatalError(st, "エラー", "csvreadの指定が間違っています。");
    ++st.ReadPos;
    int var = ReadOperand(st);
    if (kind == '$') {
      CheckStrVarNumber(st, var);
      SetStrVar(st, var, f.writing ? std::string() : ReadTextField(f));
    } else {
      CheckNumVarNumber(st, var);
      // Stored without the limit check; ApplyIntLimits makes up for that once all the fields are
      // read.
      st.script.numVars[var] = f.writing ? 0 : ReadNumberField(f);
    }
    if (!NextIsComma(st)) break;
    ReadComma(st);
  }
  ApplyIntLimits(st);
}

void CmdCsvEof(EngineState& st, const CommandDef&) {
  if (SkipBlanks(st) != '%') FatalError(st, "構文エラー", "csveofの第一引数は数字変数です。");
  ++st.ReadPos;
  int var = ReadOperand(st);
  CheckNumVarNumber(st, var);
  SetNumVar(st, var, st.script.csv.atEnd ? 1 : 0);
}

void CmdCsvWrite(EngineState& st, const CommandDef&) {
  CsvFile& f = OpenFile(st);
  std::string line;
  // The line break goes before every line but the first, so writing 1,2 and then 3 gives `1,2`, CR
  // LF and `3`, with nothing after the last line.
  if (!f.atLineStart) Write(f, line, "\r\n");
  f.atLineStart = false;
  for (bool first = true;; first = false) {
    if (!first) Write(f, line, ",");
    char c = SkipBlanks(st);
    bool number = c == '%' || c == '+' || c == '-' || (c >= '0' && c <= '9');
    bool text = c == '"' || c == '$';
    if (!number && !text) {
      // A name: a number alias or a string alias.
      int start = st.ReadPos;
      std::string_view name = ReadTokenView(st);
      // Both lookups use the hash left by the token just read, so no other token may be read
      // before them.
      number = FindNumberAlias(st, name, st.script.tokenHash) != nullptr;
      text = !number && FindStringAlias(st, name, st.script.tokenHash) != nullptr;
      // The name was read only to learn its kind; going back lets ReadNumber or ReadString read
      // the whole value from its start.
      st.ReadPos = start;
      if (!number && !text) FatalError(st, "エラー", "csvwriteの指定が間違っています。");
    }
    if (number) {
      Write(f, line, std::to_string(ReadNumber(st)));
    } else {
      Write(f, line, ReadString(st));
    }
    if (!NextIsComma(st)) break;
    ReadComma(st);
  }
  // Each line goes to the file at once, so nothing is lost when the run ends without csvclose.
  if (f.writing) platform::AppendToFile(st.shell.gameDir, f.hostPath, line);
}

}  // namespace talemill
