// The system menu's commands: the right-click modes, the `rmenu` items, `systemcall`, and the
// look and texts of the menus.
#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "script/readers.h"
#include "system/commands.h"
#include "system/system_menu.h"

namespace talemill {

namespace {

constexpr bool kDefineOnly = true;
constexpr size_t kMaxMenuItems = 50;
constexpr int kMaxSlots = 20;

struct Keyword {
  const char* word;
  int action;
};

constexpr Keyword kMenuKeywords[] = {
    {"lookback", kActLookback}, {"windowerase", kActWindowErase}, {"load", kActLoad},      {"save", kActSave},
    {"reset", kActReset},       {"skip", kActSkip},               {"lookback2", kActLookback2},
    {"resetdlg", kActResetDialog}, {"end", kActEnd},
};

// Not the same set as the menu's: the save and load dialogs, rmenu and automode are known only
// here, lookback2 and end only there.
constexpr Keyword kCallKeywords[] = {
    {"lookback", kActLookback}, {"windowerase", kActWindowErase}, {"load", kActLoad},
    {"save", kActSave},         {"reset", kActReset},             {"skip", kActSkip},
    {"savedlg", kActSaveDialog}, {"loaddlg", kActLoadDialog},     {"resetdlg", kActResetDialog},
    {"rmenu", kActRightClick},  {"automode", kActAutoMode},
};

// Gives -1 for a word not in the table, which both callers turn into a script error.
template <size_t N>
int ActionOf(const Keyword (&table)[N], const std::string& word) {
  for (const Keyword& k : table) {
    if (word == k.word) return k.action;
  }
  return -1;
}

void CmdRMenu(EngineState& st, const CommandDef&) {
  SystemMenuState& m = st.system.menu;
  // Cleared first, so a later rmenu replaces the menu instead of adding to it.
  m.items.clear();
  for (;;) {
    SystemMenuItem item;
    item.label = ReadString(st);
    ReadComma(st);
    item.action = ActionOf(kMenuKeywords, ReadToken(st));
    if (item.action < 0) FatalError(st, "エラー", "rmenu命令へのパラメータが間違っています。");
    // Items past the limit are still read in full, so the script position ends up behind the whole
    // command, but they are not kept.
    if (m.items.size() < kMaxMenuItems) m.items.push_back(item);
    if (!NextIsComma(st)) break;
    ReadComma(st);
  }
  m.mode = RightClickMode::Menu;
}

// Shared by roff and rlookback; the mode itself is the last value of their table rows.
void CmdRightClickMode(EngineState& st, const CommandDef& cmd) { st.system.menu.mode = static_cast<RightClickMode>(cmd.arg); }

// Sets the mode along with the label, as rmenu does with its items, so the last of rmenu, roff,
// rlookback and rgosub decides what a right click does.
void CmdRGosub(EngineState& st, const CommandDef&) {
  st.system.menu.rgosubLabel = ReadLabel(st);
  st.system.menu.mode = RightClickMode::Subroutine;
}

// Kept apart from the mode, so turning the right click off and on again does not lose what it was
// set to do.
void CmdRMode(EngineState& st, const CommandDef&) { st.system.menu.rightClickEnabled = ReadNumber(st) != 0; }

void CmdSystemCall(EngineState& st, const CommandDef&) {
  const int action = ActionOf(kCallKeywords, ReadToken(st));
  if (action < 0) FatalError(st, "エラー", "systemcall命令へのパラメータが間違っています。");
  if (action == kActSaveDialog && NextIsComma(st)) {
    ReadComma(st);
    // The argument has to be read even so, or the script would go on from the middle of this
    // command.
    ReadString(st);  // accepted and not used
  }
  RunSystemCall(st, action);
}

void CmdMenuSetWindow(EngineState& st, const CommandDef&) {
  SystemMenuState& m = st.system.menu;
  // Held to sizes the glyph rasteriser takes, so that a menu line can always be drawn.
  auto size = [&st] { return std::clamp(ReadNumber(st), 1, 1024); };
  auto spacing = [&st] { return std::clamp(ReadNumber(st), -512, 1024); };
  m.glyphWidth = size();
  ReadComma(st);
  m.glyphHeight = size();
  ReadComma(st);
  // The script gives spacing, while the state holds the full step, so the glyph size must be read
  // first. Width 24 with spacing 2 gives 26, and spacing -30 would give -6, which is raised to 1.
  m.xStep = std::max(1, m.glyphWidth + spacing());
  ReadComma(st);
  m.lineHeight = std::max(1, m.glyphHeight + spacing());
  ReadComma(st);
  m.bold = ReadNumber(st);
  ReadComma(st);
  m.shadow = ReadNumber(st);
  // The colour is optional, and without it the earlier one stays.
  if (NextIsComma(st)) {
    ReadComma(st);
    m.colour = ReadColour(st, "", "エラー");
  }
}

// More slots than 20 have no label text: the count is held to 1 ... 20.
void CmdSaveNumber(EngineState& st, const CommandDef&) { st.system.menu.slotCount = std::clamp(ReadNumber(st), 1, kMaxSlots); }

void CmdSaveName(EngineState& st, const CommandDef&) {
  SystemMenuState& m = st.system.menu;
  m.saveTitle = ReadString(st);
  ReadComma(st);
  m.loadTitle = ReadString(st);
  ReadComma(st);
  // SlotLabel puts this before the slot number, and SlotMenu uses its byte length to cut the
  // chosen label.
  m.slotPrefix = ReadString(st);
}

const CommandDef kCommands[] = {
    {"rmenu", CmdRMenu, kDefineOnly},
    {"roff", CmdRightClickMode, kDefineOnly, static_cast<int>(RightClickMode::Off)},
    {"rlookback", CmdRightClickMode, kDefineOnly, static_cast<int>(RightClickMode::Backlog)},
    {"rgosub", CmdRGosub, kDefineOnly},
    {"rmode", CmdRMode},
    {"systemcall", CmdSystemCall},
    {"menusetwindow", CmdMenuSetWindow, kDefineOnly},
    {"savenumber", CmdSaveNumber, kDefineOnly},
    {"savename", CmdSaveName, kDefineOnly},
};

}  // namespace

CommandSpan SystemMenuCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
