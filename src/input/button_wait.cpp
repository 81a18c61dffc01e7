// The button wait: lighting what the pointer is over, the arrow keys, the key and wheel
// returns, the time-out, and the click.
#include <cstdint>

#include "core/engine_state.h"
#include "graphics/text_layer.h"
#include "core/hooks.h"
#include "graphics/compose.h"
#include "input/button_light.h"
#include "input/buttons.h"
#include "input/pointer.h"
#include "input/wait_common.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "text/backlog.h"
#include "text/click_wait.h"
#include "text/shown_text.h"
#include "text/text_window.h"

namespace talemill {

namespace {

using platform::Key;

constexpr uint64_t kKeyRepeatMs = 125;
constexpr uint64_t kSaveAfterMs = 1000;

// A key the wait can report, the switch that asks for it, and its code.
struct KeyReturn {
  Key key;
  bool ButtonWaitOptions::*option;
  int code;
};

constexpr KeyReturn kKeyReturns[] = {
    {Key::PageUp, &ButtonWaitOptions::getPageUp, -12}, {Key::PageDown, &ButtonWaitOptions::getPage, -13},
    {Key::Insert, &ButtonWaitOptions::getInsert, -50}, {Key::Z, &ButtonWaitOptions::getZxc, -51},
    {Key::X, &ButtonWaitOptions::getZxc, -52},         {Key::C, &ButtonWaitOptions::getZxc, -53},
    {Key::Return, &ButtonWaitOptions::getEnter, -19},  {Key::Tab, &ButtonWaitOptions::getTab, -20},
    {Key::F1, &ButtonWaitOptions::getFunction, -21},   {Key::F2, &ButtonWaitOptions::getFunction, -22},
    {Key::F3, &ButtonWaitOptions::getFunction, -23},   {Key::F4, &ButtonWaitOptions::getFunction, -24},
    {Key::F5, &ButtonWaitOptions::getFunction, -25},   {Key::F6, &ButtonWaitOptions::getFunction, -26},
    {Key::F7, &ButtonWaitOptions::getFunction, -27},   {Key::F8, &ButtonWaitOptions::getFunction, -28},
    {Key::F9, &ButtonWaitOptions::getFunction, -29},   {Key::F10, &ButtonWaitOptions::getFunction, -30},
    {Key::F11, &ButtonWaitOptions::getFunction, -31},  {Key::F12, &ButtonWaitOptions::getFunction, -32},
    {Key::Up, &ButtonWaitOptions::getCursor, -40},     {Key::Right, &ButtonWaitOptions::getCursor, -41},
    {Key::Down, &ButtonWaitOptions::getCursor, -42},   {Key::Left, &ButtonWaitOptions::getCursor, -43},
};

constexpr int kSpaceCode = -11, kEscapeCode = -10;
constexpr int kNoReturn = 1;  // no key asked the wait to end (every key code is negative)

struct Wait {
  EngineState& st;
  ButtonWaitKind kind;
  bool withText = true;
  bool skipAtStart = false, autoAtStart = false;
  uint64_t t0 = 0;
  int lit = -1;
  bool enterReleased = false;
  bool arrowMoved = false;
  uint64_t lastArrow = 0;
  bool saved = false;

  platform::Platform& P() { return *st.platform; }
  bool Held(Key k) { return P().KeyHeld(k); }
  uint64_t Now() { return P().NowMs(); }
  const ButtonWaitOptions& Options() const { return st.input.buttons.options; }
  const std::vector<Button>& Table() const { return st.input.buttons.table; }

  bool HasChoiceButtons() const {
    for (const Button& b : Table()) {
      if (KindOf(b) == ButtonKind::Choice) return true;
    }
    return false;
  }

  // What every ending by the player shares: a page of choice buttons is done with.
  void EndPage() {
    if (!HasChoiceButtons() || kind == ButtonWaitKind::Select) return;
    ClearTextPage(st);
    BacklogCommit(st);
  }

  int Finish(int code) {
    st.input.buttons.timerValue = static_cast<int>(Now() - t0);
    return code;
  }

  void Hover() {
    const int hit = HitButton(st, st.input.mouseX, st.input.mouseY, withText);
    if (hit == lit) return;
    Relight(st, lit, hit);
    lit = hit;
  }

  bool PastArea() const {
    const int area = Options().area, y = st.input.mouseY;
    return (area > 0 && y < area) || (area < 0 && y > -area);
  }

  // Up and Down move the pointer to the previous or next button of the table.
  void MoveByArrows() {
    if (Options().getCursor || Table().empty()) return;
    const bool up = Held(Key::Up), down = Held(Key::Down);
    if (!up && !down) return;
    if (arrowMoved && Now() - lastArrow < kKeyRepeatMs) return;
    arrowMoved = true;
    lastArrow = Now();
    const int count = static_cast<int>(Table().size());
    int k = lit >= 0 && lit < count ? lit : (up ? count : -1);
    for (int tries = 0; tries < count; ++tries) {
      k = up ? (k - 1 + count) % count : (k + 1) % count;
      const Button& b = Table()[static_cast<size_t>(k)];
      if (b.left > 0 && b.top > 0) {
        PointAt(b);
        return;
      }
    }
  }

  void PointAt(const Button& b) {
    int x = b.left, y = b.top;
    const ButtonKind kind = KindOf(b);
    if (Options().transparentMiss && kind == ButtonKind::Sprite) FirstOpaquePixel(b, x, y);
    MovePointer(st, x, y);
  }

  // The first pixel, row by row from the top, where the button can be hit.
  void FirstOpaquePixel(const Button& b, int& x, int& y) {
    for (int j = 0; j < b.height; ++j) {
      for (int i = 0; i < b.width; ++i) {
        if (ButtonHolds(st, b, b.left + i, b.top + j)) {
          x = b.left + i, y = b.top + j;
          return;
        }
      }
    }
  }

  // The key the options ask for, once it is held: the code, after it is let go (or 125 ms
  // for all but Space and Escape). kNoReturn when no key asks to end the wait.
  int KeyCode() {
    const ButtonWaitOptions& o = Options();
    if (!Held(Key::Return)) enterReleased = true;
    for (const KeyReturn& r : kKeyReturns) {
      const bool enabled = o.*r.option || (r.key == Key::PageUp && o.getPage);
      if (!enabled || !Held(r.key)) continue;
      if (r.key == Key::Return && !enterReleased) continue;
      WaitForRelease(r.key, true);
      return r.code;
    }
    if (!st.script.options.useEscSpace) return kNoReturn;
    if (Held(Key::Space) && !o.spaceIsClick) {
      WaitForRelease(Key::Space, false);
      return kSpaceCode;
    }
    if (Held(Key::Escape)) {
      if (o.escOut && lit >= 0) {
        WaitForRelease(Key::Escape, false);  // one press moves the pointer once
        MovePointer(st, o.escOutX, o.escOutY);
        return kNoReturn;
      }
      WaitForRelease(Key::Escape, false);
      return kEscapeCode;
    }
    return kNoReturn;
  }

  void WaitForRelease(Key k, bool atMostRepeat) {
    const uint64_t from = Now();
    while (Held(k) && !WaitMustEnd(st) && !(atMostRepeat && Now() - from >= kKeyRepeatMs)) {
      PumpOneMessage(st, PumpVariant::A);
    }
    st.input.leftClick = false;  // Space and Enter also counted as a click: that is spent here
  }

  bool TimedOut() {
    const ButtonWaitOptions& o = Options();
    if (o.timeout < 0 || !DeadlineReached(Now(), t0 + static_cast<uint64_t>(o.timeout) + 1)) return false;
    return !o.timeoutWaitsForVoice || !IsVoicePlaying(st);
  }

  // The text kind ends as a click wait would: skip, the skip key, auto mode, autoclick.
  bool TextKindEnds() {
    if (kind != ButtonWaitKind::Text) return false;
    const bool autoClick = TextAutoClickActive(st);
    if ((TextSkipMode(st) && !autoClick) || SkipKeyHeld(st)) return true;
    if (TextAutoMode(st) && !IsVoicePlaying(st)) {
      const int64_t t = st.text.autoModeTime;
      const int64_t due = t >= 0 ? t : -t * st.text.statementChars;
      if (DeadlineReached(Now(), t0 + static_cast<uint64_t>(due))) return true;
    }
    return autoClick && DeadlineReached(Now(), t0 + static_cast<uint64_t>(std::max(0, st.text.autoClickTime)));
  }

  void RememberTextButton(int index) {
    if (index >= 0 && IsTextButtonIndex(st, index)) st.input.buttons.lastTextButton = index - static_cast<int>(Table().size());
  }

  void WriteFiles() {
    if (st.hooks.writePersistentFiles) st.hooks.writePersistentFiles(st);
  }

  int Run();
};

int Wait::Run() {
  InputState& in = st.input;
  withText = in.buttons.textButtonsActive;
  skipAtStart = TextSkipMode(st);
  autoAtStart = TextAutoMode(st);
  if (kind == ButtonWaitKind::Plain && !in.buttons.noWindowErase) EraseTextWindow(st);
  if (kind != ButtonWaitKind::Text) SetTextSkipMode(st, false);
  // Releases and keys from before the wait do not choose a button.
  if (st.platform) {
    st.platform->DropQueuedInput(platform::kQueuedLeftRelease | platform::kQueuedRightRelease |
                                 platform::kQueuedCharacters);
  }
  PumpOneMessage(st, PumpVariant::C);
  in.leftClick = in.rightClick = false;
  PrepareButtons(st, withText);
  t0 = Now();
  if (kind == ButtonWaitKind::Text && ((TextSkipMode(st) && !TextAutoClickActive(st)) || SkipKeyHeld(st))) {
    return Finish(0);
  }
  DrawChoiceButtons(st);
  // The button under a pointer that rests there lights at once.
  if (!in.buttons.noStartMove) Hover();

  for (;;) {
    const ButtonWaitOptions& o = Options();
    if (o.getSkipOff && TextSkipMode(st) != skipAtStart) return Finish(-60);
    if (o.getSkipOff && TextAutoMode(st) != autoAtStart) return Finish(-61);
    if (WaitMustEnd(st)) return Finish(0);
    // A player who rests a second has the read history and the globals on disk.
    if (!saved && Now() - t0 > kSaveAfterMs) {
      saved = true;
      WriteFiles();
    }
    if (TimedOut()) break;
    if (TextKindEnds()) return Finish(0);
    if (!PumpOneMessage(st, PumpVariant::B)) {
      AdvanceAnimations(st);
      continue;
    }
    if (IsPointerMessage(in.lastMessage)) {
      if (in.lastMessage == LastMessage::MouseMove && PastArea()) {
        if (!in.buttons.noWindowErase && st.graphics.surfacesReady) {
          const Rect whole = WholeScreen(st);
          AddDirty(st, whole.left, whole.top, whole.right, whole.bottom);
          ShowPending(st);
        }
        EndPage();
        return Finish(-4);
      }
      Hover();
    }
    MoveByArrows();
    if (const int code = KeyCode(); code != kNoReturn) return Finish(code);
    if (o.downClick != 0 && LeftButtonHeld(st)) in.leftClick = true;
    if (in.leftClick) {
      in.leftClick = false;
      EndPage();
      RememberTextButton(lit);
      return Finish(NumberOf(st, lit));
    }
    if (st.script.options.useWheel && in.lastMessage == LastMessage::Wheel) {
      in.lastMessage = LastMessage::None;
      EndPage();
      return Finish(in.wheelDelta > 0 ? -2 : -3);
    }
    if (in.rightClick) {
      in.rightClick = false;
      EndPage();
      return Finish(-1);
    }
    if (o.overMin > 0 && lit >= 0) {
      const int n = NumberOf(st, lit);
      if (n >= o.overMin && n <= o.overMax) {
        RememberTextButton(lit);
        return Finish(n);
      }
    }
    AdvanceAnimations(st);
  }
  // The time-out.
  WriteFiles();
  in.buttons.timerValue = Options().timeout;
  return st.script.options.useWheel ? -5 : -2;
}

}  // namespace

int ButtonWait(EngineState& st, ButtonWaitKind kind) {
  if (!st.platform || !st.hooks.pump) return 0;
  ReportShownText(st, "button_wait");  // the page the player sees while choosing
  Wait w{st, kind};
  return w.Run();
}

}  // namespace talemill
