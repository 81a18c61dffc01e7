#include "system/backlog_viewer.h"

#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/graphics.h"
#include "graphics/loader.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "text/backlog.h"
#include "text/glyph.h"
#include "text/text_window.h"

namespace talemill {

namespace {

using platform::Key;

constexpr int kKeyRepeatMs = 125;
enum Button { kNone = 0, kOlder = 1, kNewer = -1 };

bool EndRequested(const EngineState& st) {
  return IsWorkPending(st, PendingWork::Reset) || st.shell.ShutdownInProgress || st.shell.RestartRequested;
}

bool Held(EngineState& st, Key k) { return st.platform && st.platform->KeyHeld(k); }

struct View {
  int page = 1;
  int hovered = kNone;
  bool hasOlder = false, hasNewer = false;
  TextRect olderRect, newerRect;  // the drawn buttons (empty in sprite mode or without pictures)
};

void LoadButtons(EngineState& st) {
  BacklogViewerState& v = st.system.backlogViewer;
  if (v.buttonsLoaded) return;
  v.buttonsLoaded = true;
  for (size_t i = 0; i < v.buttons.size(); ++i) LoadSpriteImageQuiet(st, v.buttons[i], v.buttonTags[i]);
}

TextRect SpriteRect(const EngineState& st, int n) {
  const SpriteSlot* slot = UsedSpriteSlot(st, n);
  if (!slot) return {};
  return {slot->x, slot->y, slot->x + slot->sprite.VisibleWidth(), slot->y + slot->sprite.Height()};
}

bool Inside(const TextRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Page text, laid out as the window lays out text: a line feed or `\` starts a new line, every
// other byte makes a cell with the byte after it; a full line goes on on the next one.
void DrawPageText(EngineState& st, const std::string& text) {
  const TextWindow& w = st.text.window;
  const bool vertical = st.text.vertical;
  const int face = FaceIdFor(st, st.text.pageFace);
  const int colour = st.system.backlogViewer.colour;
  const TextRect window = WindowRect(st);
  const int perLine = std::max(1, vertical ? w.rows : w.columns);
  int line = 0, column = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\\') {
      ++line, column = 0, ++i;
      continue;
    }
    if (column >= perLine) ++line, column = 0;
    const unsigned char second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    i += second ? 2 : 1;
    const int x = vertical ? w.originX + (w.columns - line - 1) * w.xStep : w.originX + column * w.xStep;
    const int y = vertical ? w.originY + column * w.yStep : w.originY + line * w.yStep;
    ++column;
    const TextRect cell{x, y, x + w.glyphWidth, y + w.glyphHeight};
    if (Intersect(cell, window).Empty()) continue;
    BlendScreenGlyph(st, WindowGlyphRequest(st, face, c, second), x, y, colour);
  }
}

void DrawButtons(EngineState& st, View& view) {
  BacklogViewerState& v = st.system.backlogViewer;
  view.hasOlder = view.page < BacklogPageCount(st);
  view.hasNewer = view.page >= 2;
  view.olderRect = view.newerRect = TextRect{};
  if (v.spriteMode) {
    SetSpriteVisible(st, v.olderSprite, view.hasOlder);
    SetSpriteVisible(st, v.newerSprite, view.hasNewer);
    if (view.hasOlder) ShowSpriteCell(st, v.olderSprite, view.hovered == kOlder ? 1 : 0);
    if (view.hasNewer) ShowSpriteCell(st, v.newerSprite, view.hovered == kNewer ? 1 : 0);
    return;
  }
  const TextRect window = WindowRect(st);
  Surface& screen = TextScreen(st);
  auto draw = [&](Sprite& picture, int x, int y, TextRect& rect) {
    if (!picture.HasSurface()) return;
    DrawSprite(st, picture, screen, nullptr, x, y);
    rect = {x, y, x + picture.VisibleWidth(), y + picture.Height()};
  };
  if (view.hasOlder) {
    Sprite& p = v.buttons[view.hovered == kOlder ? 0 : 1];
    draw(p, window.right - p.VisibleWidth(), window.top, view.olderRect);
  }
  if (view.hasNewer) {
    Sprite& p = v.buttons[view.hovered == kNewer ? 2 : 3];
    draw(p, window.right - p.VisibleWidth(), window.bottom - p.Height(), view.newerRect);
  }
}

// The window area again without the game's text, then page n and its buttons over it.
void ShowPage(EngineState& st, View& view, bool throughEffect) {
  const TextRect area = Enlarged(WindowRect(st), 2);
  ShowScreenRect(st, area, throughEffect);
  DrawPageText(st, BacklogPage(st, view.page));
  DrawButtons(st, view);
  if (st.system.backlogViewer.spriteMode) ShowScreenRect(st, {0, 0, st.ScreenWidth, st.ScreenHeight}, false);
  PresentRect(st, area);
}

int ButtonAt(const EngineState& st, const View& view, int x, int y) {
  const BacklogViewerState& v = st.system.backlogViewer;
  const TextRect older = v.spriteMode ? SpriteRect(st, v.olderSprite) : view.olderRect;
  const TextRect newer = v.spriteMode ? SpriteRect(st, v.newerSprite) : view.newerRect;
  if (view.hasOlder && Inside(older, x, y)) return kOlder;
  if (view.hasNewer && Inside(newer, x, y)) return kNewer;
  return kNone;
}

// One page older (+1) or newer (-1); nothing past the ends.
void Turn(EngineState& st, View& view, int step) {
  const int next = view.page + step;
  if (next < 1 || next > BacklogPageCount(st)) return;
  view.page = next;
  PlaySoundCue(st, st.sound.lookbackVoice);
  ShowPage(st, view, false);
}

void Leave(EngineState& st) {
  const BacklogViewerState& v = st.system.backlogViewer;
  SetBacklogViewing(st, false);
  if (v.spriteMode) {
    SetSpriteVisible(st, v.olderSprite, false);
    SetSpriteVisible(st, v.newerSprite, false);
  }
  EraseTextWindowNow(st);  // when the erase mode asks for it
  BringUpTextWindow(st);
  ShowScreenRect(st, {0, 0, st.ScreenWidth, st.ScreenHeight}, true);
  st.input.leftClick = st.input.rightClick = false;
}

}  // namespace

bool ViewBacklog(EngineState& st) {
  if (BacklogPageCount(st) == 0) {
    PlaySoundCue(st, st.sound.menuSelectVoice[4]);  // the slot-refused cue
    return false;
  }
  if (EndRequested(st) || !st.platform || !st.hooks.pump) return false;
  LoadButtons(st);
  SetBacklogViewing(st, true);
  SetTextWindowInComposition(st, true);
  View view;
  ShowPage(st, view, true);
  InputState& in = st.input;
  in.leftClick = in.rightClick = false;
  uint64_t lastKeyStep = 0;
  while (!EndRequested(st)) {
    const bool handled = PumpOneMessage(st, PumpVariant::B) != 0;
    if (handled && in.lastMessage == LastMessage::Wheel) {
      if (in.wheelDelta > 0) {
        Turn(st, view, +1);
      } else if (view.page == 1) {
        break;  // back past the newest page: the present again
      } else {
        Turn(st, view, -1);
      }
    }
    if (handled && in.lastMessage == LastMessage::MouseMove) {
      const int now = ButtonAt(st, view, in.mouseX, in.mouseY);
      if (now != view.hovered) {
        view.hovered = now;
        ShowPage(st, view, false);
      }
    }
    const uint64_t t = st.platform->NowMs();
    const int keyStep = Held(st, Key::PageUp) || Held(st, Key::Up)       ? +1
                        : Held(st, Key::PageDown) || Held(st, Key::Down) ? -1
                                                                          : 0;
    if (keyStep != 0 && t - lastKeyStep >= kKeyRepeatMs) {
      lastKeyStep = t;
      Turn(st, view, keyStep);
    }
    if (in.leftClick) {
      in.leftClick = false;
      const int button = ButtonAt(st, view, in.clickX, in.clickY);
      if (button == kNone) break;
      Turn(st, view, button);
    }
    if (in.rightClick || Held(st, Key::Escape)) {
      while (Held(st, Key::Escape) && !EndRequested(st)) PumpOneMessage(st, PumpVariant::A);
      break;
    }
    AdvanceAnimations(st);
  }
  Leave(st);
  return true;
}

void ResetBacklogViewer(EngineState& st) { st.system.backlogViewer = BacklogViewerState{}; }

}  // namespace talemill
