// The walk over the script: each statement as the execution loop would meet it, read but not
// run. The define block runs from *define to its `game`; everything else is the game block.
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "script/command_table.h"
#include "script/dispatch.h"
#include "shell/check/context.h"

namespace talemill::check {

namespace {

constexpr size_t kLongestName = 254;  // the token reader's limit

// A name that is no command but plays a voice: v…, dv… (wave files) and mv… (mp3).
bool VoiceShortcutFile(std::string_view name, std::string& file) {
  std::string_view rest;
  std::string_view ext = ".wav";
  if (name.size() >= 2 && (name[0] == 'd' || name[0] == 'm') && name[1] == 'v') {
    rest = name.substr(2);
    if (name[0] == 'm') ext = ".mp3";
  } else if (!name.empty() && name[0] == 'v') {
    rest = name.substr(1);
  } else {
    return false;
  }
  file = "voice\\" + std::string(rest) + std::string(ext);
  return true;
}

// Past what is left of a statement the checker did not read: to its ':' or its line's end,
// passing over string literals.
void SkipRest(Cursor& c) {
  while (!c.AtStatementEnd()) {
    if (c.Cur() == '"') {
      ++c.pos;
      while (c.Cur() != '"' && c.Cur() != '\n' && c.Cur() != '\0') ++c.pos;
      if (c.Cur() == '"') ++c.pos;
    } else {
      ++c.pos;
    }
  }
}

void NoteFacts(Context& cx, Cursor& c, std::string_view command, bool inDefine) {
  ScriptFacts& f = cx.facts;
  if (command == "rubyon" || command == "rubyon2") f.rubyUsed = true;
  if (!inDefine) return;
  if (command == "tma" || command == "tm2" || command == "tm3") f.archivesEnabled = true;
  if (command == "arc") f.archivePlugins = true;
  if (command == "spi") f.imagePlugins = true;
  if (command == "tm2") f.shift1 = true;
  if (command == "tm3") f.shift2 = true;
  if (command == "tmadir") {
    Cursor look{c.text, c.pos};
    const Item folder = ReadItem(look);
    if (folder.literal) f.archiveFolder = folder.text;
  }
  if (command == "pretextgosub") f.preTextGosub = true;
  if (command == "textgosub") f.textGosub = true;
  if (command == "zenkakko") f.zenkakko = true;
  if (command == "defsub") {
    Cursor look{c.text, c.pos};
    const std::string name = ReadName(look);
    if (!name.empty()) f.userCommands.try_emplace(name, c.pos);
  }
}

class Walk {
 public:
  explicit Walk(Context& cx) : cx_(cx), c_{cx.text, 0} {}

  void Run() {
    for (;;) {
      const char ch = c_.Cur();
      if (ch == '\0') return;
      if (ClassOf(ch) & kCharSeparator) {
        ++c_.pos;
      } else if (ch == '*') {
        ++c_.pos;
        ReadName(c_);
      } else if (ch == ';') {
        c_.SkipToLineEnd();
      } else if (ClassOf(ch) & kCharNameStart) {
        Command();
      } else if (InDefine()) {
        cx_.Error(c_.pos, "text in the define block (it holds commands only; the game block starts at *start)");
        c_.SkipToLineEnd();
      } else {
        CheckDisplayLine(cx_, c_);
      }
    }
  }

 private:
  bool InDefine() const { return cx_.facts.defineStart >= 0 && c_.pos > cx_.facts.defineStart && !defineEnded_; }

  void Command() {
    const int at = c_.pos;
    const bool inDefine = InDefine();
    Cursor measure{c_.text, c_.pos};
    while (ClassOf(measure.Cur()) & kCharName) ++measure.pos;
    if (static_cast<size_t>(measure.pos - at) > kLongestName) {
      cx_.Error(at, "a name longer than 254 bytes");
      c_.pos = measure.pos;
      SkipRest(c_);
      return;
    }
    const std::string name = ReadName(c_);
    const bool forced = name[0] == '_';
    const std::string base = forced ? name.substr(1) : name;
    if (!forced && cx_.facts.userCommands.count(name)) {
      CheckArguments(cx_, c_, "");
      SkipRest(c_);
      return;
    }
    const CommandDef* def = FindCommand(cx_.st, base);
    if (def && def->defineOnly && !inDefine) {
      cx_.Error(at, "\"" + base + "\" is a define-block command (it is unknown in the game block)");
      def = nullptr;
      SkipRest(c_);
      return;
    }
    if (!def) {
      std::string voice;
      if (VoiceShortcutFile(base, voice)) {
        CheckResource(cx_, at, voice);
      } else {
        cx_.Error(at, "unknown command \"" + name + "\"");
      }
      SkipRest(c_);
      return;
    }
    if (!cx_.reporting) NoteFacts(cx_, c_, base, inDefine);
    if (base == "game" && inDefine) defineEnded_ = true;
    if (base == "if" || base == "notif") {
      std::vector<Item> tests;
      SkipCondition(c_, &tests);  // the rest of the line holds the statements it guards
      for (const Item& t : tests) CheckLogTest(t);
      return;
    }
    if (base == "defsub") {
      const std::string routine = ReadName(c_);
      if (!routine.empty() && !cx_.labels.count(routine)) {
        cx_.Error(at, "defsub " + routine + " has no label *" + routine + " (the routine the command runs)");
      }
      SkipRest(c_);
      return;
    }
    CheckArguments(cx_, c_, base);
    SkipRest(c_);
  }

  // `lchk *label` and `fchk "file"` ask whether the player has reached the label or opened the
  // file: one that does not exist makes a test that is never true.
  void CheckLogTest(const Item& t) {
    if (t.kind == Item::Label && !cx_.labels.count(t.text)) {
      cx_.Warning(t.pos, "lchk *" + t.text + " names no label (the test is never true)");
    }
    if (cx_.reporting && t.literal && !t.text.empty() && !ResourceExists(cx_, t.text)) {
      cx_.Warning(t.pos, "fchk \"" + t.text + "\" names no file (the test is never true)");
    }
  }

  Context& cx_;
  Cursor c_;
  bool defineEnded_ = false;
};

}  // namespace

void WalkScript(Context& cx) { Walk(cx).Run(); }

}  // namespace talemill::check
