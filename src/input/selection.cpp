// The selection loop shared by the choices and the system menus.
#include "input/selection.h"

#include <algorithm>

#include "core/engine_state.h"
#include "graphics/compose.h"
#include "core/hooks.h"
#include "input/clamped.h"
#include "input/list_text.h"
#include "input/pointer.h"
#include "input/wait_common.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "text/click_wait.h"
#include "text/text_window.h"

namespace talemill {

namespace {

using platform::Key;

// Keys that move the pointer repeat at most this often.
constexpr uint64_t kKeyRepeatMs = 125;

// Where the texts lie: the first line of each (and the line after the last) outside a menu,
// the centred column inside one.
struct ListLayout {
  bool menu = false;
  int column = 0;
  // Outside a menu this holds count + 1 entries, so text k covers lines firstLine[k] up to but not
  // including firstLine[k + 1], even when it wraps.
  std::vector<int> firstLine;
  int widest = 0;      // columns
  int menuX = 0;       // menu: left pixel of every text
  int menuRight = 0;   // menu: the hit area ends before this pixel
  int half = 0;        // menu: count / 2
  int lineHeight = 0;  // menu
};

struct Cues {
  std::string opened, lit, chosen, cancelled;
};

// The menu's cancel cue sits at index 1, which moves its lit and chosen cues to 2 and 3.
Cues CuesFor(const EngineState& st, bool menu) {
  const SoundState& s = st.sound;
  if (menu) return {s.menuSelectVoice[0], s.menuSelectVoice[2], s.menuSelectVoice[3], s.menuSelectVoice[1]};
  return {s.selectVoice[0], s.selectVoice[1], s.selectVoice[2], {}};
}

// Counts lines from the middle of the screen: with height 480, three texts and 18-pixel lines,
// half is 1 and the tops are 222, 240 and 258.
int MenuLineTop(const EngineState& st, const ListLayout& l, int k) {
  return ClampToInt(st.ScreenHeight / 2 - int64_t{l.half - k} * l.lineHeight);
}

void DrawChoice(EngineState& st, const ListLayout& l, const std::string& text, int k, int colour) {
  int x = 0, y = 0;
  if (l.menu) {
    x = -std::max(1, l.menuX);
    y = -std::max(1, MenuLineTop(st, l, k));
  } else {
    x = l.column;
    y = l.firstLine[static_cast<size_t>(k)];
  }
  DrawListText(st, text, x, y, colour);
}

ListLayout DrawAll(EngineState& st, const std::vector<std::string>& texts, int column, int line) {
  ListLayout l;
  l.menu = InMenuLists(st);
  l.column = column;
  const int count = static_cast<int>(texts.size());
  const int unlit = ListUnlitColour(st);
  if (l.menu) {
    const MenuLook& m = st.input.choice.menu;
    size_t longest = 0;
    for (const std::string& t : texts) longest = std::max(longest, t.size());
    // A cell takes two bytes, so half the longest text's width is bytes x step / 4: 20 bytes at
    // step 16 give 80, and on a 640-pixel screen the column runs from 240 to 400.
    const int64_t quarter = int64_t{m.xStep} * static_cast<int64_t>(longest) / 4;
    l.menuX = ClampToInt(int64_t{st.ScreenWidth} / 2 - quarter);
    l.menuRight = ClampToInt(int64_t{st.ScreenWidth} / 2 + quarter);
    l.half = count / 2;
    l.lineHeight = m.lineHeight;
    for (int k = 0; k < count; ++k) DrawChoice(st, l, texts[static_cast<size_t>(k)], k, unlit);
    return l;
  }
  int at = line;
  for (const std::string& t : texts) {
    l.firstLine.push_back(at);
    int x = column, y = at;
    l.widest = std::max(l.widest, DrawListText(st, t, x, y, unlit));
    at = y;
  }
  l.firstLine.push_back(at);
  return l;
}

// The text under the pointer, -1 for none.
int HitChoice(const EngineState& st, const ListLayout& l, int count, int px, int py) {
  if (l.menu) {
    if (px < l.menuX || px >= l.menuRight) return -1;
    for (int k = 0; k < count; ++k) {
      const int top = MenuLineTop(st, l, k);
      if (py >= top && py < int64_t{top} + l.lineHeight) return k;
    }
    return -1;
  }
  const TextWindow& w = st.text.window;
  const int64_t left = w.originX + int64_t{l.column} * w.xStep;
  // The left edge itself does not count here, which is why PointAtChoice adds one pixel outside a
  // menu.
  if (px <= left || px > left + int64_t{l.widest} * w.xStep) return -1;
  for (int k = 0; k < count; ++k) {
    const int64_t top = w.originY + int64_t{l.firstLine[static_cast<size_t>(k)]} * w.yStep;
    const int64_t bottom = w.originY + int64_t{l.firstLine[static_cast<size_t>(k) + 1]} * w.yStep;
    if (py >= top && py < bottom) return k;
  }
  return -1;
}

// Where Up and Down put the pointer for text k.
void PointAtChoice(EngineState& st, const ListLayout& l, int k) {
  if (l.menu) {
    MovePointer(st, l.menuX, MenuLineTop(st, l, k));
    return;
  }
  const TextWindow& w = st.text.window;
  MovePointer(st, ClampToInt(w.originX + int64_t{l.column} * w.xStep + 1),
              ClampToInt(w.originY + int64_t{l.firstLine[static_cast<size_t>(k)]} * w.yStep));
}

bool EscapeHeld(EngineState& st) { return st.platform->KeyHeld(Key::Escape); }

void WaitForEscapeRelease(EngineState& st) {
  while (EscapeHeld(st) && !WaitMustEnd(st)) PumpOneMessage(st, PumpVariant::A);
}

// Refers to the caller's state and texts, so it must not outlive the RunSelection call. At most
// one text is lit; lit is its index, or -1.
struct Selection {
  EngineState& st;
  const std::vector<std::string>& texts;
  ListLayout layout;
  Cues cues;
  int lit = -1;
  uint64_t lastKeyMove = 0;
  bool keyMoved = false;

  int Count() const { return static_cast<int>(texts.size()); }

  void Unlight() {
    if (lit < 0) return;
    DrawChoice(st, layout, texts[static_cast<size_t>(lit)], lit, ListUnlitColour(st));
    lit = -1;
  }

  void Hover(int px, int py) {
    const int hit = HitChoice(st, layout, Count(), px, py);
    // No change means no cue and no redraw, so moving within one text stays silent.
    if (hit == lit) return;
    if (hit < 0) {
      Unlight();
      return;
    }
    PlaySoundCue(st, cues.lit);
    Unlight();
    DrawChoice(st, layout, texts[static_cast<size_t>(hit)], hit, ListLitColour(st));
    lit = hit;
  }

  // Up and Down, at most once per repeat time.
  void MoveByKeys() {
    const bool up = st.platform->KeyHeld(Key::Up), down = st.platform->KeyHeld(Key::Down);
    if (!up && !down) return;
    const uint64_t now = st.platform->NowMs();
    // The first press moves at once; after a move at 1000 ms the next has to wait until 1125.
    if (keyMoved && now - lastKeyMove < kKeyRepeatMs) return;
    keyMoved = true;
    lastKeyMove = now;
    // With nothing lit, Down gives 0 and Up gives -2, which wraps to the last text. Only the
    // pointer moves here; Hover does the lighting when the move arrives as a message.
    int k = up ? lit - 1 : lit + 1;
    if (k < 0) k = Count() - 1;
    if (k >= Count()) k = 0;
    PointAtChoice(st, layout, k);
  }
};

}  // namespace

void SetSelectionRightClickAction(EngineState& st, bool (*action)(EngineState&)) {
  st.input.choice.rightClickAction = action;
}

// Returns the index of the clicked text, or -1 when a menu is cancelled or the right-click action
// ends the choice. A wait that must end gives 0, which is also the first text's index.
int RunSelection(EngineState& st, const std::vector<std::string>& texts, int column, int line) {
  InputState& in = st.input;
  const bool menu = InMenuLists(st);
  Selection sel{st, texts, {}, CuesFor(st, menu)};
  PlaySoundCue(st, sel.cues.opened);
  ClearJumped(st);
  // The skip to the next choice stops here.
  SetTextSkipMode(st, false);
  if (menu) {
    TintScreenForMenu(st);
  } else {
    BringUpTextWindow(st);
  }
  sel.layout = DrawAll(st, texts, column, line);
  if (texts.empty() || !st.platform || !st.hooks.pump) return menu ? -1 : 0;

  // A click from before the list was shown does not choose from it.
  st.platform->DropQueuedInput(platform::kQueuedLeftRelease | platform::kQueuedCharacters);
  PumpOneMessage(st, PumpVariant::C);
  // The pump above may still record a click, so the flags are cleared after it, not before.
  in.leftClick = in.rightClick = false;
  // The text under a pointer that rests there lights at once.
  if (!st.input.buttons.noStartMove) sel.Hover(in.mouseX, in.mouseY);
  for (;;) {
    if (WaitMustEnd(st)) return 0;
    if (!PumpOneMessage(st, PumpVariant::B)) {
      if (!menu) AdvanceAnimations(st);
      continue;
    }
    sel.MoveByKeys();
    if (IsPointerMessage(in.lastMessage)) sel.Hover(in.mouseX, in.mouseY);
    if (in.leftClick) {
      in.leftClick = false;
      if (sel.lit >= 0) {
        PlaySoundCue(st, sel.cues.chosen);
        // Unlight sets lit to -1, so the index is saved first.
        const int chosen = sel.lit;
        sel.Unlight();
        return chosen;
      }
    }
    if (!menu && in.lastMessage == LastMessage::Wheel && in.wheelDelta > 0) {
      in.lastMessage = LastMessage::None;  // one turn opens the view once
      SetLastWaitKind(st, 2);
      ViewBacklogFromWait(st);
    }
    if (in.rightClick || EscapeHeld(st)) {
      // A held Escape would be read again on the next pass, so its release is awaited first.
      // Clearing the flag afterwards also drops a right click that came meanwhile.
      WaitForEscapeRelease(st);
      in.rightClick = false;
      if (menu) {
        PlaySoundCue(st, sel.cues.cancelled);
        sel.Unlight();
        return -1;
      }
      sel.Unlight();
      SetLastWaitKind(st, 2);
      const bool tookOver = in.choice.rightClickAction && in.choice.rightClickAction(st);
      // With no action, or one that returns false without the wait being aborted, the selection
      // goes on with nothing lit until Hover lights a text again.
      if (tookOver || WaitAborted(st)) return -1;
    }
    if (!menu) AdvanceAnimations(st);
  }
}

}  // namespace talemill
