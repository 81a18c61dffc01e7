// The yes/no box and the slot menu of the system menu, drawn with the list routine over the
// tinted screen.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/engine_state.h"
#include "input/list_text.h"
#include "input/pointer.h"
#include "input/wait_common.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "system/saves.h"
#include "system/system_menu.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

using platform::Key;

constexpr uint64_t kKeyRepeatMs = 125;
// The values index menuSelectVoice, so their order must match that table.
enum Voice { kOpen = 0, kCancel = 1, kMove = 2, kDecided = 3, kRefused = 4, kYes = 5, kNo = 6 };

const char* const kFullWidthSpace = "\x81\x40";

void Cue(EngineState& st, Voice v) { PlaySoundCue(st, st.sound.menuSelectVoice[static_cast<size_t>(v)]); }

int TextColour(const EngineState& st) {
  const auto& c = st.text.colour;
  return (c[0] << 16) | (c[1] << 8) | c[2];
}

// x of a text centred by the menus' rule: half the screen less a quarter of its byte length in
// steps, at least 1.
int CentredX(const EngineState& st, size_t bytes) {
  // Two bytes make one wide character of one step, so a quarter of bytes times step is half the
  // text's width. On a 640 wide screen, 8 bytes with a step of 24 give 48, and the text starts at
  // 272.
  const int64_t quarter = static_cast<int64_t>(bytes) * st.system.menu.xStep / 4;
  return static_cast<int>(std::max<int64_t>(1, st.ScreenWidth / 2 - quarter));
}

void Draw(EngineState& st, const std::string& text, int px, int py, int colour) {
  // The position is passed on negated, and held to at least 1 first so that neither value can come
  // out as 0 or positive.
  int x = -std::max(1, px), y = -std::max(1, py);
  DrawListText(st, text, x, y, colour);
}

bool EscapeHeld(EngineState& st) { return st.platform->KeyHeld(Key::Escape); }

// Without this wait, the Escape that closed one box would still be held when the next one opens
// and would cancel that too. WaitMustEnd breaks the wait off even while the key is down.
void WaitForEscapeRelease(EngineState& st) {
  while (EscapeHeld(st) && !WaitMustEnd(st)) PumpOneMessage(st, PumpVariant::A);
}

// Arrow keys move the pointer, at most once per repeat time.
struct KeyRepeat {
  uint64_t last = 0;
  bool moved = false;
  // -1 back, +1 on, 0 none.
  int Step(EngineState& st, Key back1, Key back2, Key on1, Key on2) {
    platform::Platform& p = *st.platform;
    const bool back = p.KeyHeld(back1) || p.KeyHeld(back2), on = p.KeyHeld(on1) || p.KeyHeld(on2);
    if (!back && !on) return 0;
    const uint64_t now = p.NowMs();
    // Before the first move the time in last means nothing, so moved lets the first press through
    // at once. Letting go resets neither, so quick taps are held to the same rate as a held key.
    if (moved && now - last < kKeyRepeatMs) return 0;
    moved = true;
    last = now;
    return back ? -1 : 1;
  }
};

// A list of boxes on the screen the pointer can light, one lit at a time.
struct Targets {
  struct Target {
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    int colour = 0;  // when not lit
  };
  std::vector<Target> items;
  int lit = -1;

  // The right and bottom edges lie outside, so boxes that touch never both match. Where boxes
  // overlap, the earlier item wins.
  int Hit(int px, int py) const {
    for (size_t k = 0; k < items.size(); ++k) {
      const Target& t = items[k];
      if (px >= t.x && px < t.x + t.width && py >= t.y && py < t.y + t.height) return static_cast<int>(k);
    }
    return -1;
  }
  void Redraw(EngineState& st, int k, bool lit) {
    const Target& t = items[static_cast<size_t>(k)];
    Draw(st, t.text, t.x, t.y, lit ? ListLitColour(st) : t.colour);
  }
  void Hover(EngineState& st, int px, int py) {
    const int hit = Hit(px, py);
    // Leaving early while the target is the same keeps the cue and the redraw to real changes.
    // Moving off all boxes unlights the old one without a sound.
    if (hit == lit) return;
    if (lit >= 0) Redraw(st, lit, false);
    lit = hit;
    if (hit >= 0) {
      Cue(st, kMove);
      Redraw(st, hit, true);
    }
  }
  // Only moves the pointer, to one pixel inside the corner so that Hit finds the box. The lighting
  // follows in Hover, once a pointer message arrives.
  void PointAt(EngineState& st, int k) {
    const Target& t = items[static_cast<size_t>(k)];
    MovePointer(st, t.x + 1, t.y + 1);
  }
};

enum class Pick { None, Chosen, Cancelled };

// One turn of a box's loop: pointer, keys, clicks. Cancel waits for Escape to be let go.
Pick Turn(EngineState& st, Targets& t, KeyRepeat& keys, bool vertical) {
  InputState& in = st.input;
  if (!PumpOneMessage(st, PumpVariant::B)) return Pick::None;
  const int step = vertical ? keys.Step(st, Key::Up, Key::Up, Key::Down, Key::Down)
                            : keys.Step(st, Key::Left, Key::Up, Key::Right, Key::Down);
  if (step != 0 && !t.items.empty()) {
    const int n = static_cast<int>(t.items.size());
    // With nothing lit, a step on starts at the first item and a step back at the last. Otherwise
    // it wraps round: with 20 items, item 0 and a step of -1 give 19.
    t.PointAt(st, t.lit < 0 ? (step > 0 ? 0 : n - 1) : (t.lit + step + n) % n);
  }
  if (IsPointerMessage(in.lastMessage)) t.Hover(st, in.mouseX, in.mouseY);
  if (in.leftClick) {
    // The click is used up even when no box is lit, so it cannot choose one the pointer reaches
    // later.
    in.leftClick = false;
    if (t.lit >= 0) return Pick::Chosen;
  }
  if (in.rightClick || EscapeHeld(st)) {
    in.rightClick = false;
    WaitForEscapeRelease(st);
    return Pick::Cancelled;
  }
  return Pick::None;
}

// The digits of an ASCII number in full width ("１" ... "２０").
std::string FullWidthDigits(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    if (c >= '0' && c <= '9') {
      out += '\x82';
      out += static_cast<char>(0x4F + (c - '0'));
    } else if (c == ' ') {
      out += kFullWidthSpace;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Returns 1 for yes, 0 for no and -1 when cancelled, when the wait must end, or when there is no
// platform or pump to run the loop. Text skipping is turned off first, even if the box then cannot
// be shown.
int YesNoBox(EngineState& st, const std::string& question) {
  SetTextSkipMode(st, false);
  if (!st.platform || !st.hooks.pump) return -1;
  const SystemMenuState& m = st.system.menu;
  Cue(st, kOpen);
  const int midX = st.ScreenWidth / 2, midY = st.ScreenHeight / 2;
  Draw(st, question, CentredX(st, question.size()), midY - m.lineHeight, TextColour(st));
  Targets t;
  const int height = st.text.window.yStep;
  // With midX 320 and a step of 24, yes covers 224 to 296 and no covers 368 to 440, leaving a gap
  // in which neither is lit.
  t.items.push_back({"\x82\xcd\x82\xa2\x81\x40", midX - 4 * m.xStep, midY + m.lineHeight, 3 * m.xStep, height, ListUnlitColour(st)});  // はい　
  t.items.push_back({"\x82\xa2\x82\xa2\x82\xa6", midX + 2 * m.xStep, midY + m.lineHeight, 3 * m.xStep, height, ListUnlitColour(st)});  // いいえ
  for (size_t k = 0; k < t.items.size(); ++k) t.Redraw(st, static_cast<int>(k), false);
  InputState& in = st.input;
  // Clicks left from before the box opened are dropped, or they could answer it unseen.
  in.leftClick = in.rightClick = false;
  KeyRepeat keys;
  for (;;) {
    if (WaitMustEnd(st)) return -1;
    switch (Turn(st, t, keys, false)) {
      case Pick::Chosen: {
        const int answer = t.lit == 0 ? 1 : 0;
        Cue(st, answer == 1 ? kYes : kNo);
        t.Redraw(st, t.lit, false);
        return answer;
      }
      case Pick::Cancelled:
        if (t.lit >= 0) t.Redraw(st, t.lit, false);
        Cue(st, kCancel);
        return -1;
      case Pick::None: break;
    }
  }
}

std::string SlotLabel(EngineState& st, int slot, bool* exists) {
  const SystemMenuState& m = st.system.menu;
  std::string label = m.slotPrefix;
  // Pads one-digit numbers when the count has two digits, so every number field is equally wide.
  // SlotMenu relies on this when it cuts the label.
  if (m.slotCount > 9 && slot < 10) label += kFullWidthSpace;
  label += FullWidthDigits(std::to_string(slot));
  label += kFullWidthSpace;
  std::string path;
  platform::LocalDateTime t;
  // A file whose time cannot be read counts as an empty slot, the same as one that is not found.
  const bool found = FindSlotFile(st, slot, ".dat", path) && st.platform && st.platform->FileTime(path, t);
  if (exists) *exists = found;
  if (!found) {
    // Twelve dashes match the date, which is four two-digit numbers and four signs, so used and
    // empty slots line up.
    for (int k = 0; k < 12; ++k) label += "\x81\x7c";  // －
    return label;
  }
  char date[64];
  std::snprintf(date, sizeof date, "%2d月%2d日%2d時%02d分", t.month, t.day, t.hour, t.minute);
  return label + FullWidthDigits(date);
}

// Returns the row counted from 0, so slot 1 gives 0, or -1 when nothing was chosen. The label is
// set only when a slot is chosen.
int SlotMenu(EngineState& st, bool saving, std::string& label) {
  if (!st.platform || !st.hooks.pump) return -1;
  const SystemMenuState& m = st.system.menu;
  const int count = std::clamp(m.slotCount, 1, 20);
  const int midY = st.ScreenHeight / 2;
  Cue(st, kOpen);
  const std::string& title = saving ? m.saveTitle : m.loadTitle;
  Draw(st, title, CentredX(st, title.size()), std::max(1, midY - (count / 2 + 1) * m.lineHeight), TextColour(st));
  Targets t;
  std::vector<bool> exists;
  for (int i = 1; i <= count; ++i) {
    bool there = false;
    std::string text = SlotLabel(st, i, &there);
    exists.push_back(there);
    t.items.push_back({text, 0, 0, 0, m.lineHeight, there ? ListUnlitColour(st) : MenuThirdColour(st)});
  }
  const int x = CentredX(st, t.items[0].text.size());
  // With 10 slots, a line height of 30 and a 480 high screen, the title stands at 60 and the rows
  // run from 120 to 390.
  const int top = std::max(1, midY - (count / 2 - 1) * m.lineHeight);
  for (int k = 0; k < count; ++k) {
    Targets::Target& item = t.items[static_cast<size_t>(k)];
    item.x = x;
    item.y = top + k * m.lineHeight;
    item.width = static_cast<int>(item.text.size()) * m.xStep / 2;
    t.Redraw(st, k, false);
  }
  InputState& in = st.input;
  in.leftClick = in.rightClick = false;
  KeyRepeat keys;
  for (;;) {
    if (WaitMustEnd(st)) return -1;
    switch (Turn(st, t, keys, true)) {
      case Pick::Chosen: {
        const int k = t.lit;
        // Loading from an empty slot is refused and the menu stays open, since this break leaves
        // only the switch. Saving may take any slot.
        if (!saving && !exists[static_cast<size_t>(k)]) {
          Cue(st, kRefused);
          break;
        }
        Cue(st, kDecided);
        t.Redraw(st, k, false);
        t.lit = -1;
        // Keeps the prefix and the number and drops the date. A wide digit has 2 bytes, and
        // SlotLabel makes the number two characters wide once the count passes 9, hence 4.
        label = t.items[static_cast<size_t>(k)].text.substr(0, m.slotPrefix.size() + (count > 9 ? 4 : 2));
        return k;
      }
      case Pick::Cancelled:
        Cue(st, kCancel);
        return -1;
      case Pick::None: break;
    }
  }
}

}  // namespace talemill
