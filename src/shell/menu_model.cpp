// The menu item tree: the menu the engine starts with, ticks, look-up, and handing the tree to
// the window.
#include <optional>

#include "core/engine_state.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/menu_links.h"
#include "system/read_history.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

MenuNode Item(const char* caption, int command, bool ticked = false) {
  return MenuNode{caption, command, false, ticked, {}};
}

// A popup's command is 0, which is also the number of the first font face. Searches by command
// must therefore test the popup flag too.
MenuNode Popup(const char* caption, std::vector<MenuNode> children) {
  return MenuNode{caption, 0, true, false, std::move(children)};
}

// Searches depth first in menu order. The pointer leads into the tree's own vectors, so inserting
// or erasing items can invalidate it.
MenuNode* FindIn(std::vector<MenuNode>& items, int command) {
  for (MenuNode& node : items) {
    if (!node.popup && node.command == command) return &node;
    if (MenuNode* inner = FindIn(node.children, command)) return inner;
  }
  return nullptr;
}

// Goes on after a match, because a script may insert the same command more than once and each copy
// has to show the same tick.
void TickIn(std::vector<MenuNode>& items, int command, bool ticked) {
  for (MenuNode& node : items) {
    if (!node.popup && node.command == command) node.ticked = ticked;
    TickIn(node.children, command, ticked);
  }
}

platform::MenuEntry ToEntry(const MenuNode& node) {
  platform::MenuEntry entry;
  entry.captionSjis = node.caption;
  entry.command = node.command;
  entry.popup = node.popup;
  entry.ticked = node.ticked;
  for (const MenuNode& child : node.children) entry.children.push_back(ToEntry(child));
  return entry;
}

}  // namespace

// Needs menu.scale to be set already, since the scale tick is taken from it. In the font popup the
// default item must stay last: AddInstalledFontsToMenu recognises the popup by that last child.
void BuildResourceMenu(MenuState& menu) {
  menu.bar = {
      Popup("画面", {Item("フルスクリーン", kCmdFullScreen), Item("ウィンドウ", kCmdWindow, true),
                     Popup("拡大表示", {Item("１倍", kCmdScale1, true), Item("２倍", kCmdScale1 + 1),
                                       Item("３倍", kCmdScale1 + 2), Item("４倍", kCmdScale4)})}),
      Popup("フォント", {Item("デフォルト", kCmdFontDefault)}),
      Popup("表示形式", {Item("デフォルト", kCmdClickDefault, true), Item("一ページごと", kCmdClickPage)}),
      Popup("文字速度", {Item("低速", kCmdTextSlow), Item("普通", kCmdTextNormal, true), Item("高速", kCmdTextFast)}),
      Popup("ボリューム", {Item("オン", kCmdSoundOn, true), Item("オフ", kCmdSoundOff), Item("ボリューム", kCmdVolume)}),
      Item("選択肢まで進む", kCmdSkip),
      Item("オートモード", kCmdAuto),
      Popup("CD-DA", {Item("演奏ドライブ選択", kCmdCdDrive),
                      Popup("CD-DA再生", {Item("オン", kCmdCdOn, true), Item("オフ", kCmdCdOff)})}),
      Item("バージョン情報", kCmdVersion),
      Item("終了", kCmdEnd),
  };
  // The new tree holds no face items, so the old face table and the remembered font tick must not
  // outlive the old tree.
  menu.fontFaces.clear();
  menu.tickedFontCommand = kCmdFontDefault;
  menu.built = true;
  // The scale item follows the window's scale, whatever it started with.
  TickOneOf(menu, {kCmdScale1, kCmdScale1 + 1, kCmdScale1 + 2, kCmdScale4}, kCmdScale1 + menu.scale - 1);
}

// An empty result differs from false: SyncTicksIn leaves such an item's tick alone, while
// InsertMenuCommand takes it as unticked.
std::optional<bool> TickFromSettings(const EngineState& st, int command) {
  const MenuState& menu = st.shell.menu;
  if (command >= 0 && command < kMaxFontItems) return command == menu.tickedFontCommand;
  // With scale 2 only 40102 matches: 40102 - 40101 + 1 = 2.
  if (command >= kCmdScale1 && command <= kCmdScale4) return command - kCmdScale1 + 1 == menu.scale;
  switch (command) {
    case kCmdFontDefault: return menu.tickedFontCommand == kCmdFontDefault;
    case kCmdFullScreen: return menu.fullScreen;
    case kCmdWindow: return !menu.fullScreen;
    case kCmdSoundOn: return menu.soundOn;
    case kCmdSoundOff: return !menu.soundOn;
    case kCmdCdOn: return menu.cdOn;
    case kCmdCdOff: return !menu.cdOn;
    case kCmdReadSkipOn: return ReadSkipOn(st);
    case kCmdReadSkipOff: return !ReadSkipOn(st);
    case kCmdClickPage: return TextPageAtATime(st);
    case kCmdClickDefault: return !TextPageAtATime(st);
    case kCmdTextSlow:
    case kCmdTextNormal:
    case kCmdTextFast: return command - kCmdTextSlow == TextSpeedIndex(st);
    default: return std::nullopt;
  }
}

namespace {
void SyncTicksIn(const EngineState& st, std::vector<MenuNode>& items) {
  for (MenuNode& node : items) {
    if (node.popup) {
      // The condition here tests whether there is an answer, not what it is, so a false still
      // reaches the assignment and clears an old tick.
      SyncTicksIn(st, node.children);
    } else if (std::optional<bool> ticked = TickFromSettings(st, node.command)) {
      node.ticked = *ticked;
    }
  }
}
}  // namespace

void SyncMenuTicks(EngineState& st) {
  SyncTicksIn(st, st.shell.menu.bar);
  PublishMenu(st);
}

void MenuAtDefineEnd(EngineState& st) {
  // Items inserted early in the define block took their ticks from settings that later commands
  // may have changed.
  if (st.shell.menu.customised) SyncMenuTicks(st);
}

void BuildResourceMenu(EngineState& st) {
  // Must come before the build, which ticks the scale item from this value. Without a platform the
  // scale already stored is used.
  if (st.platform) st.shell.menu.scale = st.platform->WindowScale();
  BuildResourceMenu(st.shell.menu);
}

void SetMenuTick(MenuState& menu, int command, bool ticked) { TickIn(menu.bar, command, ticked); }

const MenuNode* FindMenuItem(const MenuState& menu, int command) {
  // The cast only lets the const tree share FindIn, which changes nothing; the result is const
  // again.
  return FindIn(const_cast<std::vector<MenuNode>&>(menu.bar), command);
}

bool MenuTicked(const MenuState& menu, int command) {
  const MenuNode* node = FindMenuItem(menu, command);
  return node && node->ticked;
}

// Sets each member of the group in one pass. If `chosen` is not in the group, the whole group ends
// up unticked.
void TickOneOf(MenuState& menu, std::initializer_list<int> group, int chosen) {
  for (int command : group) SetMenuTick(menu, command, command == chosen);
}

void PublishMenu(EngineState& st) {
  if (!st.platform) return;
  MenuState& menu = st.shell.menu;
  std::vector<platform::MenuEntry> bar;
  for (const MenuNode& node : menu.bar) bar.push_back(ToEntry(node));
  // The whole tree is sent on each call, but visibility only when it differs from barShown, the
  // state last sent. A removed bar stays hidden in either window mode; hiddenInFullScreen counts
  // only in full screen.
  st.platform->SetMenuBar(bar);
  const bool shown = !menu.removed && !(menu.fullScreen && menu.hiddenInFullScreen);
  if (shown != menu.barShown) {
    menu.barShown = shown;
    st.platform->SetMenuBarShown(shown);
  }
}

}  // namespace talemill
