// The menu commands: what each choice of the menu bar does. Other code reaches the same actions
// by posting the command number to the main window.
#include <algorithm>
#include <iterator>

#include "core/engine_state.h"
#include "core/pending_work.h"
#include "platform/platform.h"
#include "shell/dialogs.h"
#include "shell/menu.h"
#include "shell/menu_links.h"
#include "system/read_history.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

using MenuAction = void (*)(EngineState& st, int command);

// One row of the command table. The handler is given the command number as well, so a group of
// related commands can share one function that works out the choice from the number.
struct MenuActionDef {
  int command;
  MenuAction action;
};

// Ending is posted rather than done here, so the close is handled by a later pump turn and not in
// the middle of a menu command.
void PostClose(EngineState& st, int) { PostCloseRequest(st); }
void FullScreen(EngineState& st, int) { SetWindowMode(st, true); }
void Window(EngineState& st, int) { SetWindowMode(st, false); }

// Takes kCmdFontDefault or an index into fontFaces; the index is not checked here, RunMenuCommand
// does that first. An empty fontFace stands for the default font. Only the item in
// tickedFontCommand is unticked, so that field has to match the tick in the tree. Unticking comes
// before ticking, so choosing the current font again leaves it ticked.
void ChooseFont(EngineState& st, int command) {
  MenuState& menu = st.shell.menu;
  if (command == kCmdFontDefault) {
    menu.fontFace.clear();
  } else {
    menu.fontFace = menu.fontFaces[static_cast<size_t>(command)];
  }
  SetMenuTick(menu, menu.tickedFontCommand, false);
  SetMenuTick(menu, command, true);
  menu.tickedFontCommand = command;
  MenuFontChanged(st);
}

void ShowVersion(EngineState& st, int) {
  if (st.shell.DebugEditEnabled) {
    OpenVariableEditor(st);
    return;
  }
  st.platform->MessageBox("バージョン情報", VersionText(st), platform::BoxButtons::Ok, platform::BoxIcon::Information);
}

void StartSkip(EngineState& st, int) {
  if (SkipRefusedAtReadPos(st)) return;
  SetTextSkipMode(st, true);
}

void ClickPage(EngineState& st, int) {
  // Leaving before the tick moves keeps the tick and the text mode in agreement when the choice is
  // refused.
  if (TextAutoClickActive(st)) return;
  TickOneOf(st.shell.menu, {kCmdClickPage, kCmdClickDefault}, kCmdClickPage);
  SetTextPageAtATime(st, true);
}

void ClickDefault(EngineState& st, int) {
  TickOneOf(st.shell.menu, {kCmdClickPage, kCmdClickDefault}, kCmdClickDefault);
  SetTextPageAtATime(st, false);
}

void TextSpeed(EngineState& st, int command) {
  TickOneOf(st.shell.menu, {kCmdTextSlow, kCmdTextNormal, kCmdTextFast}, command);
  // The three speed commands are consecutive, so the difference is the index: 40014 gives 0, 40015
  // gives 1, 40016 gives 2.
  SetTextSpeedIndex(st, command - kCmdTextSlow);
}

void Sound(EngineState& st, int command) {
  TickOneOf(st.shell.menu, {kCmdSoundOn, kCmdSoundOff}, command);
  st.shell.menu.soundOn = command == kCmdSoundOn;
}

void StartAuto(EngineState& st, int) { SetTextAutoMode(st, true); }

void CdOn(EngineState& st, int) {
  TickOneOf(st.shell.menu, {kCmdCdOn, kCmdCdOff}, kCmdCdOn);
  // Choosing "on" while it is already on only sets the tick again; the CD link is called just on
  // the change from off to on. CdOff has no such test and calls its link each time.
  if (!st.shell.menu.cdOn) {
    st.shell.menu.cdOn = true;
    CdPlaybackTurnedOn(st);
  }
}

void CdOff(EngineState& st, int) {
  CdPlaybackTurnedOff(st);
  TickOneOf(st.shell.menu, {kCmdCdOn, kCmdCdOff}, kCmdCdOff);
  st.shell.menu.cdOn = false;
}

void ReadSkip(EngineState& st, int command) {
  TickOneOf(st.shell.menu, {kCmdReadSkipOn, kCmdReadSkipOff}, command);
  SetReadSkipOn(st, command == kCmdReadSkipOn);
}

void AskReset(EngineState& st, int) {
  if (st.platform->MessageBox("リセット確認", "リセットしますか？", platform::BoxButtons::YesNo,
                              platform::BoxIcon::Question) == platform::BoxAnswer::Yes) {
    // The reset is only noted as pending work, so this handler still returns normally to
    // RunMenuCommand.
    SetPendingWork(st, PendingWork::Reset);
  }
}

void ToggleFullScreen(EngineState& st, int) {
  if (st.shell.menu.title.starts_with("TAWA")) return;
  // Posts 40002 or 40003 instead of switching at once, so the switch takes the same path through
  // RunMenuCommand as a choice from the menu.
  PostMenuCommand(st, st.shell.menu.fullScreen ? kCmdWindow : kCmdFullScreen);
}

void Dialog(EngineState& st, int command) { RunSettingsDialog(st, command); }

// Turns the command back into a factor: 40103 - 40101 + 1 = 3.
void Scale(EngineState& st, int command) { SetWindowScale(st, command - kCmdScale1 + 1); }

// Font faces have no rows, because RunMenuCommand handles 0 to 179 before it looks here. A new
// menu command needs a row, or choosing it does nothing.
constexpr MenuActionDef kMenuActions[] = {
    {kCmdEnd, PostClose},
    {kCmdFullScreen, FullScreen},
    {kCmdWindow, Window},
    {kCmdFontDefault, ChooseFont},
    {kCmdVersion, ShowVersion},
    {kCmdSkip, StartSkip},
    {kCmdClickPage, ClickPage},
    {kCmdClickDefault, ClickDefault},
    {kCmdTextSlow, TextSpeed},
    {kCmdTextNormal, TextSpeed},
    {kCmdTextFast, TextSpeed},
    {kCmdSoundOn, Sound},
    {kCmdSoundOff, Sound},
    {kCmdAuto, StartAuto},
    {kCmdCdDrive, Dialog},
    {kCmdCdOn, CdOn},
    {kCmdCdOff, CdOff},
    {kCmdVolume, Dialog},
    {kCmdReadSkipOn, ReadSkip},
    {kCmdReadSkipOff, ReadSkip},
    {kCmdReset, AskReset},
    {kCmdToggleFullScreen, ToggleFullScreen},
    {kCmdTextSpeedDialog, Dialog},
    {kCmdAutoSpeedDialog, Dialog},
    {kCmdScale1, Scale},
    {kCmdScale1 + 1, Scale},
    {kCmdScale1 + 2, Scale},
    {kCmdScale4, Scale},
};

}  // namespace

// Handlers change ticks in the tree only; the PublishMenu at the end is what brings them to the
// window. An unknown command returns before that, since nothing has changed.
void RunMenuCommand(EngineState& st, int command) {
  MenuState& menu = st.shell.menu;
  if (command >= 0 && command < kMaxFontItems) {
    // Font items exist only for the faces that were listed.
    if (static_cast<size_t>(command) < menu.fontFaces.size()) ChooseFont(st, command);
  } else {
    auto it = std::find_if(std::begin(kMenuActions), std::end(kMenuActions),
                           [command](const MenuActionDef& def) { return def.command == command; });
    if (it == std::end(kMenuActions)) return;
    it->action(st, command);
  }
  PublishMenu(st);
}

// Commands and close requests share one queue, added at the back and taken from the front, so they
// are handled in the order they were posted.
void PostMenuCommand(EngineState& st, int command) { st.shell.menu.posted.push_back(PostedMessage{.command = command}); }

void PostCloseRequest(EngineState& st) { st.shell.menu.posted.push_back(PostedMessage{.close = true}); }

// When the queue is empty, `out` is left as it was, so it may be read only after a true result.
bool TakePostedMessage(EngineState& st, PostedMessage& out) {
  auto& posted = st.shell.menu.posted;
  if (posted.empty()) return false;
  out = posted.front();
  posted.pop_front();
  return true;
}

}  // namespace talemill
