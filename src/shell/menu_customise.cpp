// The script's menu customisation (define block): resetmenu, insertmenu, killmenu, deletemenu.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/readers.h"
#include "shell/menu.h"
#include "shell/menu_customise.h"
#include "shell/menu_links.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

struct MenuKeyword {
  const char* name;  // lower case
  int command;
};

// Names must be lower case, because the script's word is lowered before the comparison. "font" and
// "sub" are not listed: they make popups, which have no command, and InsertMenuCommand handles
// them before the look-up.
constexpr MenuKeyword kMenuKeywords[] = {
    {"reset", kCmdReset},        {"end", kCmdEnd},           {"full", kCmdFullScreen},
    {"window", kCmdWindow},      {"version", kCmdVersion},   {"skip", kCmdSkip},
    {"auto", kCmdAuto},          {"cddrive", kCmdCdDrive},   {"dwavevolume", kCmdVolume},
    {"waveon", kCmdSoundOn},     {"waveoff", kCmdSoundOff},  {"cdon", kCmdCdOn},
    {"cdoff", kCmdCdOff},        {"textslow", kCmdTextSlow}, {"textmiddle", kCmdTextNormal},
    {"textfast", kCmdTextFast},  {"clickdef", kCmdClickDefault}, {"clickpage", kCmdClickPage},
    {"kidokuon", kCmdReadSkipOn}, {"kidokuoff", kCmdReadSkipOff}, {"textspeed", kCmdTextSpeedDialog},
    {"autospeed", kCmdAutoSpeedDialog},
};

// The keyword may be written bare (END) or as a string ("END").
std::string ReadMenuKeyword(EngineState& st) {
  // A quote or $ selects the string reader. END and "End" both come out as end.
  const char c = SkipBlanks(st);
  return AsciiLower(c == '"' || c == '$' ? ReadString(st) : ReadToken(st));
}

// The menu that `depth` names: the bar, or the first item's submenu taken `depth` times.
std::vector<MenuNode>* TargetMenu(MenuState& menu, int depth) {
  // Depth 0 is the bar, depth 1 the children of its first item, and so on; nullptr when the first
  // item on the way is missing or no popup. Since insertions go to the front, a popup just
  // inserted at depth 0 is the one that depth 1 reaches.
  std::vector<MenuNode>* items = &menu.bar;
  for (int i = 0; i < depth; ++i) {
    if (items->empty() || !items->front().popup) return nullptr;
    items = &items->front().children;
  }
  return items;
}

}  // namespace

void ResetMenuCommand(EngineState& st, const CommandDef&) {
  MenuState& menu = st.shell.menu;
  if (menu.resetUsed) FatalError(st, "エラー", "resetmenuは一度だけしか使えません。");
  menu.resetUsed = true;
  // Keeps AddInstalledFontsToMenu from refilling the script's font popup, and makes
  // MenuAtDefineEnd bring the ticks up to date.
  menu.customised = true;
  menu.bar.clear();
  // With the face table empty, RunMenuCommand ignores font numbers until a "font" popup fills it
  // again.
  menu.fontFaces.clear();
  PublishMenu(st);
}

void InsertMenuCommand(EngineState& st, const CommandDef&) {
  MenuState& menu = st.shell.menu;
  if (!menu.resetUsed) FatalError(st, "エラー", "resetmenuを使わないとメニューをカスタムできません。");
  const std::string caption = ReadString(st);
  ReadComma(st);
  const std::string keyword = ReadMenuKeyword(st);
  int depth = 0;
  if (NextIsComma(st)) {
    ReadComma(st);
    depth = ReadNumber(st);
  }

  MenuNode node{caption, 0, false, false, {}};
  if (keyword == "font") {
    node = MakeFontPopup(st, caption);
  } else if (keyword == "sub") {
    // Starts empty; later insertmenu calls one level deeper fill it.
    node.popup = true;
  } else {
    auto it = std::find_if(std::begin(kMenuKeywords), std::end(kMenuKeywords),
                           [&](const MenuKeyword& k) { return keyword == k.name; });
    if (it == std::end(kMenuKeywords)) FatalError(st, "エラー", "メニューカスタマイズ指定が間違っています。");
    node.command = it->command;
    // This is the tick for the settings as they stand now. Later define commands can change them,
    // which is why MenuAtDefineEnd syncs again.
    node.ticked = TickFromSettings(st, it->command).value_or(false);
    if (it->command == kCmdTextSpeedDialog) MarkTextSpeedItemAdded(st);
  }
  // Like inserting at position 0 of a menu that does not exist: nothing happens.
  if (std::vector<MenuNode>* target = TargetMenu(menu, depth)) target->insert(target->begin(), std::move(node));
  PublishMenu(st);
}

void KillMenuCommand(EngineState& st, const CommandDef&) {
  MenuState& menu = st.shell.menu;
  // Counts top-level entries from 0, and the rest move up after a removal: killing 0 twice removes
  // the first two. A position outside the bar is ignored.
  const int position = ReadNumber(st);
  if (position >= 0 && position < static_cast<int>(menu.bar.size())) {
    menu.bar.erase(menu.bar.begin() + position);
  }
  PublishMenu(st);
}

void DeleteMenuCommand(EngineState& st, const CommandDef&) {
  MenuState& menu = st.shell.menu;
  menu.customised = true;
  // The tree itself stays; PublishMenu hides the bar for as long as this flag is set.
  menu.removed = true;
  PublishMenu(st);
}

}  // namespace talemill
