// The right-click handler: the right-click modes, the system menu of `rmenu`, its actions and
// their confirmations, and `systemcall`.
#include "system/system_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/exit.h"
#include "core/pending_work.h"
#include "graphics/compose.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "input/list_text.h"
#include "input/selection.h"
#include "input/wait_common.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/labels.h"
#include "script/script_calls.h"
#include "sound/sound.h"
#include "system/saves.h"
#include "system/backlog_viewer.h"
#include "text/click_wait.h"
#include "text/text_window.h"

namespace talemill {

namespace {

enum class Outcome { Done, Refused, LeftGame };

MenuLook LookOf(const SystemMenuState& m) {
  MenuLook l;
  l.glyphWidth = m.glyphWidth, l.glyphHeight = m.glyphHeight;
  l.xStep = m.xStep, l.lineHeight = m.lineHeight;
  l.bold = m.bold != 0, l.shadow = m.shadow != 0;
  l.tint = m.colour;
  return l;
}

// The flag that keeps a second right click out while the handler runs, cleared on every way out.
struct InsideMenu {
  SystemMenuState& m;
  explicit InsideMenu(SystemMenuState& menu) : m(menu) { m.insideMenu = true; }
  ~InsideMenu() { m.insideMenu = false; }
};

// The screen as the game had it: composed again with the text window, shown at once.
void RestoreScreen(EngineState& st) {
  if (!st.graphics.surfacesReady) return;
  const Rect whole = WholeScreen(st);
  AddDirtyScreen(st);
  Compose(st, &whole);
  RunEffect(st, 1, 0, {}, &whole);
}

// A fresh box over the tinted screen: the next line drawn tints the screen again.
void OpenBox(EngineState& st) {
  EndMenuLists(st);
  BeginMenuLists(st, LookOf(st.system.menu));
}

void CallRightClickRoutine(EngineState& st) {
  const std::string& label = st.system.menu.rgosubLabel;
  if (label.empty()) return;
  // From a text wait the routine's `return` repeats that wait.
  const int cursor = st.text.cursorKind;
  if (cursor == 1 || cursor == 2) {
    PushSubroutine(st, st.ReadPos, FrameKind::TextGosub, "rgosub処理のせいでスタックが溢れました。", cursor == 1 ? '@' : '\\');
  } else {
    PushSubroutine(st, st.ReadPos, FrameKind::Subroutine, "rgosub処理のせいでスタックが溢れました。");
  }
  GotoLabel(st, label);
  NoteWaitJumped(st);
}

void ShowBacklog(EngineState& st) { ViewBacklog(st); }

// While the window is down, for the composition (`mode_saya`); cleared on every way out.
struct WindowTakenDown {
  EngineState& st;
  explicit WindowTakenDown(EngineState& s) : st(s) { SetMenuTakesWindowDown(st, true); }
  ~WindowTakenDown() { SetMenuTakesWindowDown(st, false); }
  void GiveBack() { SetMenuTakesWindowDown(st, false); }
};

// Hides the text window (and the sprites of its parts) until a click, Space or Escape.
void HideWindowUntilClick(EngineState& st) {
  if (!st.platform || !st.hooks.pump) return;
  WindowTakenDown down(st);
  for (int n : st.script.options.windowChips) SetSpriteVisible(st, n, false);
  ForceEraseTextWindow(st);
  InputState& in = st.input;
  platform::Platform& p = *st.platform;
  in.leftClick = in.rightClick = false;
  while (!WaitMustEnd(st)) {
    PumpOneMessage(st, PumpVariant::B);
    if (in.leftClick || in.rightClick || p.KeyHeld(platform::Key::Space) || p.KeyHeld(platform::Key::Escape)) break;
  }
  while ((p.KeyHeld(platform::Key::Space) || p.KeyHeld(platform::Key::Escape)) && !WaitMustEnd(st)) {
    PumpOneMessage(st, PumpVariant::A);
  }
  in.leftClick = in.rightClick = false;
  down.GiveBack();
  for (int n : st.script.options.windowChips) SetSpriteVisible(st, n, true);
  BringUpTextWindow(st);
}

void RequestReset(EngineState& st) {
  StopEverySound(st);
  SetPendingWork(st, PendingWork::Reset);
}

Outcome Confirmed(EngineState& st, const char* question, void (*then)(EngineState&)) {
  OpenBox(st);
  if (YesNoBox(st, question) != 1) return Outcome::Refused;
  then(st);
  return Outcome::LeftGame;
}

// The slot menu, its confirmation, then the save or the load.
Outcome SaveOrLoad(EngineState& st, bool saving) {
  for (;;) {
    OpenBox(st);
    std::string label;
    const int k = SlotMenu(st, saving, label);
    if (k < 0) return Outcome::Done;
    OpenBox(st);
    const std::string question = label + (saving ? "にセーブします。よろしいですか？" : "をロードします。よろしいですか？");
    const int answer = YesNoBox(st, question);
    if (answer < 0) return Outcome::Done;
    if (answer == 0) continue;
    if (saving) {
      SaveToSlot(st, k + 1);
      return Outcome::Done;
    }
    return LoadFromSlot(st, k + 1) ? Outcome::LeftGame : Outcome::Done;
  }
}

// `systemcall savedlg` / `loaddlg`: the built-in dialog over the slot menu's labels. Its OK
// and Cancel only close it; nothing is saved or loaded.
void SaveLoadDialog(EngineState& st, bool saving) {
  if (!st.hooks.saveLoadDialog) return;
  std::vector<std::string> entries;
  const int count = std::clamp(st.system.menu.slotCount, 1, 20);
  for (int i = 1; i <= count; ++i) entries.push_back(SlotLabel(st, i, nullptr));
  st.hooks.saveLoadDialog(st, saving, entries);
}

void EndGame(EngineState& st) {
  if (st.script.calls.finalizeLayerPlugins) st.script.calls.finalizeLayerPlugins(st);
  EndRun(st, kExitOk);
}

Outcome RunAction(EngineState& st, int action) {
  switch (action) {
    case kActLookback:
      RestoreScreen(st);
      ShowBacklog(st);
      return Outcome::Done;
    case kActWindowErase:
      EndMenuLists(st);
      RestoreScreen(st);
      HideWindowUntilClick(st);
      return Outcome::Done;
    case kActLoad: return SaveOrLoad(st, false);
    case kActSave: return SaveOrLoad(st, true);
    case kActReset: return Confirmed(st, "リセットします。よろしいですか？", RequestReset);
    case kActSkip: SetTextSkipMode(st, true); return Outcome::Done;
    case kActAutoMode: SetTextAutoMode(st, true); return Outcome::Done;
    case kActResetDialog:
      if (st.platform && st.platform->MessageBox("タイトルに戻る", "タイトルに戻ります。よろしいですか？", platform::BoxButtons::YesNo,
                                                 platform::BoxIcon::Question) == platform::BoxAnswer::Yes) {
        RequestReset(st);
        return Outcome::LeftGame;
      }
      return Outcome::Refused;
    case kActEnd: return Confirmed(st, "終了します。よろしいですか？", EndGame);
    case kActLookback2:  // no action of its own: the page is cleared as the menu closes
      ClearTextPage(st);
      return Outcome::Done;
    case kActSaveDialog:
    case kActLoadDialog:
      SaveLoadDialog(st, action == kActSaveDialog);
      return Outcome::Done;
    default: return Outcome::Done;
  }
}

// Mode 1: the `rmenu` list until an item's action is done or the list is cancelled. A refused
// confirmation shows the list again.
bool RunMenu(EngineState& st) {
  SystemMenuState& m = st.system.menu;
  std::vector<std::string> labels;
  for (const SystemMenuItem& item : m.items) labels.push_back(item.label);
  Outcome outcome = Outcome::Done;
  for (;;) {
    OpenBox(st);
    const int k = RunSelection(st, labels, 0, 0);
    if (k < 0 || k >= static_cast<int>(m.items.size())) break;
    outcome = RunAction(st, m.items[static_cast<size_t>(k)].action);
    if (outcome != Outcome::Refused) break;
  }
  EndMenuLists(st);
  if (outcome != Outcome::LeftGame) RestoreScreen(st);
  return outcome == Outcome::LeftGame;
}

bool Handle(EngineState& st, int action) {
  SystemMenuState& m = st.system.menu;
  const bool real = action == kActRightClick;
  if (m.insideMenu) return false;
  if (real && !m.calledFromScript && (m.mode == RightClickMode::Off || !m.rightClickEnabled)) return false;
  InsideMenu inside(m);
  if (real) {
    switch (m.mode) {
      case RightClickMode::Subroutine: CallRightClickRoutine(st); return true;
      case RightClickMode::Backlog: ShowBacklog(st); return false;
      case RightClickMode::Menu: return RunMenu(st);
      case RightClickMode::HideWindow:
        if (st.text.windowShown) HideWindowUntilClick(st);
        return false;
      case RightClickMode::Off: return false;
    }
    return false;
  }
  // From the script the window counts as up: it and its parts are taken down even when a
  // picture change has already removed the window itself.
  if (action == kActWindowErase) MarkTextWindowShown(st);
  const Outcome o = RunAction(st, action);
  EndMenuLists(st);
  if (o != Outcome::LeftGame) RestoreScreen(st);
  return o == Outcome::LeftGame;
}

bool RealRightClick(EngineState& st) { return Handle(st, kActRightClick); }

}  // namespace

bool RightClickInWait(EngineState& st) { return RealRightClick(st); }

void RunSystemCall(EngineState& st, int action) {
  SystemMenuState& m = st.system.menu;
  st.input.leftClick = false;
  if (action == kActRightClick) {
    // Exactly what a right click does: nothing under `roff` or `rmode 0`.
    if (m.mode == RightClickMode::Off || !m.rightClickEnabled) return;
  }
  m.calledFromScript = true;
  const bool composed = TextWindowInComposition(st);
  const bool left = Handle(st, action);
  m.calledFromScript = false;
  if (!left) SetTextWindowInComposition(st, composed);
  if (IsWorkPending(st, PendingWork::Reset) && st.hooks.softReset) st.hooks.softReset(st);
  if (GameWasLoaded(st)) ClearGameLoaded(st);
}

void InstallSystemMenu(EngineState& st) {
  RegisterRightClickAction(st, RealRightClick);
  SetSelectionRightClickAction(st, RealRightClick);
}

void ResetSystemMenu(EngineState& st) { st.system.menu.rightClickEnabled = true; }

void StartSystemMenu(EngineState& st) {
  st.system.menu = SystemMenuState{};
  st.system.saves.loadGosubLabel.clear();
}

}  // namespace talemill
