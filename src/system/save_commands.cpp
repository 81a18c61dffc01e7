// The save commands: saving and loading slots, save points, and what a script may ask of a
// slot's file.
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/readers.h"
#include "script/variables.h"
#include "system/commands.h"
#include "system/engine_files.h"
#include "system/saves.h"

namespace talemill {

namespace {

constexpr bool kDefineOnly = true;

void CmdSaveGame(EngineState& st, const CommandDef&) { SaveToSlot(st, ReadNumber(st)); }

void CmdSaveGame2(EngineState& st, const CommandDef&) {
  const int slot = ReadNumber(st);
  ReadComma(st);
  const std::string text = ReadString(st);
  SaveToSlot(st, slot, "\"" + text + "\"*");
}

void CmdLoadGame(EngineState& st, const CommandDef&) { LoadFromSlot(st, ReadNumber(st)); }

void CmdLoadGosub(EngineState& st, const CommandDef&) { st.system.saves.loadGosubLabel = ReadLabel(st); }

void CmdSaveOn(EngineState& st, const CommandDef& cmd) {
  // Turning save points off keeps the snapshot of the last one.
  if (cmd.arg == 0) {
    StopSavePoints(st);
    return;
  }
  st.system.saves.savePointsOn = true;
  NoteSavePointDue(st);
}

// A folder beneath the one engine files go to; a name that would leave it is refused.
void CmdSaveDir(EngineState& st, const CommandDef&) { SetSaveFolder(st, ReadString(st)); }

void CmdSaveFileExist(EngineState& st, const CommandDef&) {
  const int v = ReadNumVarRef(st, "savefileexistの第一引数は数字変数です。", "エラー");
  ReadComma(st);
  std::string path;
  SetNumVar(st, v, FindSlotFile(st, ReadNumber(st), ".dat", path) ? 1 : 0);
}

// The text of a `savegame2` tail ("\"text\"*" at the end of the file); empty without one.
std::string TailText(const std::string& bytes) {
  const size_t n = bytes.size();
  if (n < 3 || bytes[n - 1] != '*' || bytes[n - 2] != '"') return {};
  size_t open = n - 2;
  while (open > 0 && bytes[open - 1] != '"') --open;
  if (open == 0) return {};
  return bytes.substr(open, n - 2 - open);
}

void CmdGetSaveStr(EngineState& st, const CommandDef&) {
  const int v = ReadStrVarRef(st, "getsavestrの第一引数は文字列変数です。", "構文エラー");
  ReadComma(st);
  const int slot = ReadNumber(st);
  std::string path, bytes;
  if (!FindSlotFile(st, slot, ".dat", path) || !platform::ReadWholeFile(path, bytes)) {
    SetReturnNumber(st, 1);
    return;
  }
  SetReturnNumber(st, 0);
  SetStrVar(st, v, TailText(bytes));
}

// `savetime` (arg 0): month, day, hour, minute; `savetime2` (arg 1): the year first.
void CmdSaveTime(EngineState& st, const CommandDef& cmd) {
  static const char* const kMessages[2][5] = {
      {"savedateの第二引数は数字変数です。", "savedateの第三引数は数字変数です。", "savedateの第四引数は数字変数です。",
       "savedateの第五引数は数字変数です。", ""},
      {"savedate2の第二引数は数字変数です。", "savedate2の第三引数は数字変数です。", "savedate2の第四引数は数字変数です。",
       "savedate2の第五引数は数字変数です。", "savedate2の第六引数は数字変数です。"}};
  const int withYear = cmd.arg;
  const int slot = ReadNumber(st);
  int vars[5] = {};
  const int count = 4 + withYear;
  for (int i = 0; i < count; ++i) {
    ReadComma(st);
    vars[i] = ReadNumVarRef(st, kMessages[withYear][i], "構文エラー");
  }
  std::string path;
  platform::LocalDateTime t;
  if (!st.platform || !FindSlotFile(st, slot, ".dat", path) || !st.platform->FileTime(path, t)) {
    SetNumVar(st, vars[withYear], 0);  // the month
    return;
  }
  int k = 0;
  if (withYear) SetNumVar(st, vars[k++], t.year - 1900);
  for (int value : {t.month, t.day, t.hour, t.minute}) SetNumVar(st, vars[k++], value);
}

const CommandDef kCommands[] = {
    {"savegame", CmdSaveGame},
    {"savegame2", CmdSaveGame2},
    {"loadgame", CmdLoadGame},
    {"loadgosub", CmdLoadGosub, kDefineOnly},
    {"saveon", CmdSaveOn, false, 1},
    {"saveoff", CmdSaveOn, false, 0},
    {"savedir", CmdSaveDir, kDefineOnly},
    {"savefileexist", CmdSaveFileExist},
    {"getsavestr", CmdGetSaveStr},
    {"savetime", CmdSaveTime, false, 0},
    {"savetime2", CmdSaveTime, false, 1},
};

}  // namespace

CommandSpan SaveCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
