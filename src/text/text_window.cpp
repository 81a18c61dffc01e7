/*
 * Keeps the text window and its glyphs on the screen. A typed glyph is blended into both the
 * screen surface and a separate text layer, so a later composition can draw the window background
 * over a fresh picture and bring the text back from the layer. Whole areas are shown by
 * recomposing them, while typed cells are merged into one pending rectangle and presented
 * directly. Two flags steer this: windowInComposition decides whether compositions include the
 * window, and windowShown whether there is a window to take down. Both must be set or cleared
 * before the recomposition that is meant to reflect them.
 */
#include "text/text_window.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/pending_work.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/effects.h"
#include "platform/platform.h"
#include "text/backlog.h"
#include "text/glyph.h"
#include "text/shown_text.h"

namespace talemill {

namespace {

TextRect ScreenBounds(const EngineState& st) { return {0, 0, st.ScreenWidth, st.ScreenHeight}; }

// A layer that already has the screen's size is left alone, so text drawn earlier survives
// repeated calls.
void EnsureLayer(EngineState& st) {
  TextLayer& layer = st.text.layer;
  if (layer.width != st.ScreenWidth || layer.height != st.ScreenHeight) {
    ResetTextLayer(layer, st.ScreenWidth, st.ScreenHeight);
  }
}

// Without the graphics subsystem the picture under the window is black.
void ComposeStandIn(EngineState& st, const TextRect& r) {
  Surface& s = st.text.standInScreen;
  const TextRect a = Intersect(r, {0, 0, s.width, s.height});
  // Three bytes per pixel: left 10 and right 14 clear 12 bytes starting at byte 30 of the row.
  for (int y = a.top; y < a.bottom; ++y) std::fill_n(s.Row(y) + 3 * a.left, 3 * (a.right - a.left), 0);
  if (st.text.windowInComposition) BlendTextWindow(st, s, &a);
}

// Counts sixtieths of a second. Multiplying before dividing keeps the precision: 16 ms is still
// frame 0, 17 ms is frame 1. Without a platform the frame stays 0.
uint64_t DisplayFrame(EngineState& st) { return st.platform ? st.platform->NowMs() * 60 / 1000 : 0; }

}  // namespace

Surface& TextScreen(EngineState& st) {
  if (st.graphics.surfacesReady) return st.graphics.screen.surface;
  Surface& s = st.text.standInScreen;
  if (s.width != st.ScreenWidth || s.height != st.ScreenHeight) {
    ResizeSurface(s, st.ScreenWidth, st.ScreenHeight, 24);
    // Makes the block below hand the resized surface to the platform again.
    st.text.standInAttached = false;
  }
  if (!st.text.standInAttached && st.platform) {
    st.platform->SetScreenSurface(&s);
    st.text.standInAttached = true;
  }
  return s;
}

void PresentRect(EngineState& st, const TextRect& r) {
  const TextRect a = Intersect(r, ScreenBounds(st));
  if (a.Empty() || !st.platform) return;
  st.platform->Present(a.left, a.top, a.right - a.left, a.bottom - a.top);
}

void ShowScreenRect(EngineState& st, const TextRect& r, bool windowEffect) {
  const TextRect a = Intersect(r, ScreenBounds(st));
  if (a.Empty()) return;
  if (st.graphics.surfacesReady) {
    // The dirty area has inclusive right and bottom edges, TextRect exclusive ones, hence the - 1.
    AddDirty(st, a.left, a.top, a.right - 1, a.bottom - 1);
    if (windowEffect) {
      const EffectSlot& e = st.graphics.windowEffect;
      // A copy, so the composition and the effect work on the same rectangle even if the dirty
      // area in the state changes meanwhile.
      const Rect dirty = st.graphics.dirty;
      Compose(st, &dirty);
      RunEffect(st, e.type, e.duration, e.image, &dirty);
    } else {
      ShowDirty(st);
    }
    return;
  }
  TextScreen(st);
  ComposeStandIn(st, a);
  PresentRect(st, a);
}

TextRect WindowRect(const EngineState& st) {
  const TextWindow& w = st.text.window;
  // The window's own right and bottom are inclusive: left 0 and right 639 give the exclusive range
  // 0 to 640.
  return Intersect({w.left, w.top, w.right + 1, w.bottom + 1}, ScreenBounds(st));
}

// Grows to the right and downwards only; left and top stay. The result may pass the screen edge,
// which ShowScreenRect clips.
TextRect Enlarged(const TextRect& r, int by) { return {r.left, r.top, r.right + by, r.bottom + by}; }

void EraseTextWindowNow(EngineState& st) {
  TextState& t = st.text;
  if (!t.windowShown || t.eraseMode == 0) return;
  // Cleared before the recomposition, which would otherwise draw the window again.
  t.windowInComposition = false;
  t.windowShown = false;
  ShowScreenRect(st, WindowRect(st), true);
}

void ForceEraseTextWindow(EngineState& st) {
  const int mode = st.text.eraseMode;
  // Any nonzero mode passes the check in EraseTextWindowNow; the caller's mode is put back
  // afterwards. A window that isn't shown is still left alone.
  st.text.eraseMode = 1;
  EraseTextWindowNow(st);
  st.text.eraseMode = mode;
}

void ClearTextPage(EngineState& st) {
  ClearShownText(st);  // a page that ends without a page wait is written here
  TextState& t = st.text;
  t.column = t.line = 0;
  SetPendingWork(st, PendingWork::SavePoint);  // the top of an empty page: a save point is due
  t.buttons.clear();
  t.nextTextButton = t.textButtonStart;
  t.skipToPageEnd = false;
  EnsureLayer(st);
  // Must precede the recomposition below, or the old page's text would be blended back in.
  ClearTextLayer(t.layer);
  t.pageFace = t.nextPageFace;
  if (t.windowShown) {
    ShowScreenRect(st, Enlarged(WindowRect(st), 2), false);
    t.windowShown = true;
    t.windowInComposition = true;
  }
}

void DiscardTextButtons(EngineState& st) {
  st.text.buttons.clear();
  st.text.buttonOpen = false;
}

void SetTextButtonDescriptor(EngineState& st, int number, const std::string& descriptor) {
  for (TextButton& b : st.text.buttons) {
    if (b.number == number) b.descriptor = descriptor;
  }
}

void ShowTextWindow(EngineState& st, const TextRect& r) {
  st.text.windowInComposition = true;
  ShowScreenRect(st, r, true);
}

void DrawWindowBackground(EngineState& st, const TextRect& r, Surface& target) {
  const TextRect a = Intersect(r, ScreenBounds(st));
  if (a.Empty()) return;
  TextState& t = st.text;
  // Drawing the background is what marks the window as shown; ShowTextWindow itself only puts it
  // into composition. This holds even when there is no picture to draw.
  t.windowShown = true;
  // Colour -1 selects the picture, placed at the window's corner and clipped to the rectangle;
  // other values tint what is already in the target.
  if (t.window.colour == -1) {
    const Rect clip{a.left, a.top, a.right - 1, a.bottom - 1};
    if (t.window.image.HasSurface()) DrawSprite(st, t.window.image, target, &clip, t.window.left, t.window.top);
    return;
  }
  TintRect(target, a, t.window.colour);
}

void BlendTextWindow(EngineState& st, Surface& target, const TextRect* clip) {
  if (st.text.textMode == 0) return;
  TextRect r = WindowRect(st);
  if (clip) r = Intersect(r, *clip);
  r = Intersect(r, {0, 0, target.width, target.height});
  DrawWindowBackground(st, r, target);
  // With hidden text or an open backlog the background is still drawn and only the text is left
  // out.
  if (r.Empty() || st.text.textHidden || BacklogViewing(st)) return;
  EnsureLayer(st);
  BlendTextLayer(st.text.layer, r, CurrentShadow(st), target);
}

bool TextWindowInComposition(const EngineState& st) { return st.text.windowInComposition && st.text.textMode != 0; }
bool TextWindowAtBack(const EngineState& st) { return st.text.windowAtBack; }

ShadowStyle CurrentShadow(const EngineState& st) {
  const TextState& t = st.text;
  return {t.window.shadow != 0, t.offsetShadow, t.shadowDx, t.shadowDy};
}

void DrawGlyph(EngineState& st, unsigned char first, unsigned char second, int x, int y, int colour) {
  DrawGlyphWith(st, WindowGlyphRequest(st, st.text.statementFace, first, second), x, y, colour);
}

void DrawGlyphWith(EngineState& st, const GlyphRequest& req, int x, int y, int colour) {
  TextState& t = st.text;
  EnsureLayer(st);
  GlyphCell& cell = CachedGlyph(st, req);
  // The ramp is shared by the glyph drawers here, so each sets its colour right before blending.
  SetRampColour(t.glyphs.ramp, colour);
  const ShadowStyle shadow = CurrentShadow(st);
  BlendCell(cell, x, y, t.glyphs.ramp, shadow, TextScreen(st), &t.layer);
  TextRect r{x, y, x + req.width + 1, y + req.height};
  if (shadow.shadow && shadow.offset) {
    // Covers the cell and its displaced shadow together: x 100, width 24 and dx -2 give 98 to 124,
    // dx 2 gives 100 to 126.
    r = {std::min(x, x + shadow.dx), std::min(y, y + shadow.dy), std::max(x + req.width, x + req.width + shadow.dx),
         std::max(y + req.height, y + req.height + shadow.dy)};
  }
  if (t.instant) {
    // Nothing is presented here; the flag records that there is drawing still to show.
    t.drewInInstant = true;
  } else {
    PresentTyped(st, r);
  }
}

// Rectangles merge into their bounding box: 0 to 25 and 24 to 49 become 0 to 49. The first call in
// a new frame presents it; later calls in that frame leave it waiting for a flush.
void PresentTyped(EngineState& st, const TextRect& r) {
  TextState& t = st.text;
  if (t.pendingPresent) {
    t.pendingLeft = std::min(t.pendingLeft, r.left);
    t.pendingTop = std::min(t.pendingTop, r.top);
    t.pendingRight = std::max(t.pendingRight, r.right);
    t.pendingBottom = std::max(t.pendingBottom, r.bottom);
  } else {
    t.pendingPresent = true;
    t.pendingLeft = r.left, t.pendingTop = r.top, t.pendingRight = r.right, t.pendingBottom = r.bottom;
  }
  const uint64_t frame = DisplayFrame(st);
  if (frame != t.presentedFrame) {
    t.presentedFrame = frame;
    FlushTyped(st);
  }
}

void FlushTypedOnNewFrame(EngineState& st) {
  TextState& t = st.text;
  if (!t.pendingPresent) return;
  const uint64_t frame = DisplayFrame(st);
  if (frame == t.presentedFrame) return;
  t.presentedFrame = frame;
  FlushTyped(st);
}

// Ignores the frame and leaves presentedFrame unchanged, so a direct call doesn't use up the
// frame's turn.
void FlushTyped(EngineState& st) {
  TextState& t = st.text;
  if (!t.pendingPresent) return;
  t.pendingPresent = false;
  PresentRect(st, {t.pendingLeft, t.pendingTop, t.pendingRight, t.pendingBottom});
}

void BlendListGlyph(EngineState& st, const GlyphRequest& req, int x, int y, int colour, const ShadowStyle& shadow,
                    bool intoLayer) {
  TextState& t = st.text;
  EnsureLayer(st);
  GlyphCell& cell = CachedGlyph(st, req);
  SetRampColour(t.glyphs.ramp, colour);
  BlendCell(cell, x, y, t.glyphs.ramp, shadow, TextScreen(st), intoLayer ? &t.layer : nullptr);
}

void BlendScreenGlyph(EngineState& st, const GlyphRequest& req, int x, int y, int colour) {
  TextState& t = st.text;
  GlyphCell& cell = CachedGlyph(st, req);
  SetRampColour(t.glyphs.ramp, colour);
  BlendCell(cell, x, y, t.glyphs.ramp, CurrentShadow(st), TextScreen(st), nullptr);
}

GlyphRequest WindowGlyphRequest(EngineState& st, int face, unsigned char first, unsigned char second) {
  const TextState& t = st.text;
  GlyphRequest req;
  req.face = face;
  req.width = t.window.glyphWidth;
  req.height = t.window.glyphHeight;
  req.bold = t.window.bold != 0;
  req.vertical = t.vertical;
  req.first = first;
  req.second = second;
  return req;
}

void SetTextWindowInComposition(EngineState& st, bool on) { st.text.windowInComposition = on; }

// EraseTextWindowNow returns early for a window that isn't shown; setting the flag gets it past
// that check.
void MarkTextWindowShown(EngineState& st) { st.text.windowShown = true; }

void BringUpTextWindow(EngineState& st) {
  const TextRect r = Enlarged(WindowRect(st), 2);
  if (st.text.windowShown) {
    st.text.windowInComposition = true;
    ShowScreenRect(st, r, false);
  } else {
    ShowTextWindow(st, r);
  }
}

}  // namespace talemill
