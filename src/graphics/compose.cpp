#include "graphics/compose.h"

#include <algorithm>
#include <limits>

#include "core/engine_state.h"
#include "graphics/blend.h"
#include "graphics/effects.h"
#include "graphics/overlays.h"
#include "graphics/transform_draw.h"
#include "platform/platform.h"

namespace talemill {

namespace {

// start + size + 1 (one pixel beyond the picture), held inside the int range.
int FarEdge(int start, int size) {
  return static_cast<int>(std::min<int64_t>(int64_t{start} + size + 1, std::numeric_limits<int>::max()));
}

bool IsLayerSlot(const SpriteSlot& slot) { return !slot.tag.empty() && slot.tag[0] == '*'; }

bool SlotDrawn(const GraphicsState& g, int n) {
  const SpriteSlot& slot = g.slots[static_cast<size_t>(n)];
  return !slot.tag.empty() && slot.visible && (n < g.hideLow || n > g.hideHigh);
}

bool CoversScreen(const EngineState& st, const Sprite& s, int x, int y) {
  return x <= 0 && y <= 0 && x + s.VisibleWidth() >= st.ScreenWidth && y + s.Height() >= st.ScreenHeight &&
         s.HasSurface() && s.transMode == TransMode::Copy;
}

// Whether a picture drawn later hides the background everywhere.
bool BackgroundHidden(const EngineState& st) {
  const GraphicsState& g = st.graphics;
  if (!g.allSpritesHidden) {
    for (int n = 0; n < kSpriteSlots; ++n) {
      const SpriteSlot& slot = g.slots[static_cast<size_t>(n)];
      if (SlotDrawn(g, n) && !IsLayerSlot(slot) && slot.sprite.alpha == 255 &&
          CoversScreen(st, slot.sprite, slot.x, slot.y)) {
        return true;
      }
    }
  }
  if (g.allSpritesHidden && !g.charactersStay) return false;
  for (const Character& c : g.characters) {
    if (!c.tag.empty() && (c.sprite.alpha == -1 || c.sprite.alpha == 255) && CoversScreen(st, c.sprite, c.x, c.y)) {
      return true;
    }
  }
  return false;
}

void DrawBackground(EngineState& st, const Rect& r) {
  GraphicsState& g = st.graphics;
  Surface& out = g.composition.surface;
  if (g.bgaliaX == -1) {
    const Surface& bg = g.background.surface;
    if (bg.width <= r.right || bg.height <= r.bottom) FillRect(out, r, 0);  // a background smaller than the screen
    CopyRect(bg, out, r);
    return;
  }
  FillRect(out, r, 0);
  Rect area{g.bgaliaX, g.bgaliaY, g.bgaliaX + g.bgaliaWidth - 1, g.bgaliaY + g.bgaliaHeight - 1};
  area.left = std::max(area.left, r.left), area.top = std::max(area.top, r.top);
  area.right = std::min(area.right, r.right), area.bottom = std::min(area.bottom, r.bottom);
  const Surface& bg = g.background.surface;
  if (bg.bitsPerPixel != 24) return;
  for (int y = area.top; y <= area.bottom; ++y) {
    const int sy = y - g.bgaliaY;
    if (sy < 0 || sy >= bg.height) continue;
    for (int x = area.left; x <= area.right; ++x) {
      const int sx = x - g.bgaliaX;
      if (sx < 0 || sx >= bg.width) continue;
      const uint8_t* s = bg.Row(sy) + sx * 3;
      uint8_t* d = out.Row(y) + x * 3;
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    }
  }
}

// The system menu is taking the text window down under `mode_saya`: the window's own parts
// (sprites 0-9, the bars and numbers) stay out.
bool SayaHidesParts(const GraphicsState& g) { return g.modeSaya && g.menuTakesWindowDown; }

// A "*n" slot: layer plug-in n draws itself in the slot's place (nothing for a bad number).
void DrawLayerSlot(EngineState& st, const SpriteSlot& slot, const Rect& r) {
  const int layer = LayerOfTag(slot.tag);
  if (layer >= 0 && st.graphics.pluginCalls.drawLayer) st.graphics.pluginCalls.drawLayer(st, layer, st.graphics.composition.surface, r);
}

void DrawSprites(EngineState& st, const Rect& r, int from, int downTo) {
  GraphicsState& g = st.graphics;
  if (g.allSpritesHidden) return;
  if (SayaHidesParts(g)) downTo = std::max(downTo, 10);
  for (int n = from; n >= downTo; --n) {
    SpriteSlot& slot = g.slots[static_cast<size_t>(n)];
    if (!SlotDrawn(g, n)) continue;
    if (IsLayerSlot(slot)) {
      DrawLayerSlot(st, slot, r);
      continue;
    }
    DrawSprite(st, slot.sprite, g.composition.surface, &r, slot.x, slot.y);
  }
}

int CharacterIndex(char letter) {
  switch (letter) {
    case 'l': case 'L': return 0;
    case 'c': case 'C': return 1;
    case 'r': case 'R': return 2;
    default: return -1;
  }
}

void DrawCharacters(EngineState& st, const Rect& r) {
  GraphicsState& g = st.graphics;
  if (g.allSpritesHidden && !g.charactersStay) return;
  int order[3] = {0, 1, 2};
  int count = 3;
  if (!g.humanOrder.empty()) {
    count = 0;
    for (int k = std::min<int>(2, static_cast<int>(g.humanOrder.size()) - 1); k >= 0; --k) {
      const int index = CharacterIndex(g.humanOrder[static_cast<size_t>(k)]);
      if (index >= 0) order[count++] = index;
    }
  }
  for (int k = 0; k < count; ++k) {
    Character& c = g.characters[static_cast<size_t>(order[k])];
    if (!c.tag.empty()) DrawSprite(st, c.sprite, g.composition.surface, &r, c.x, c.y);
  }
}

// Extended sprites, 255 down to 0.
void DrawSprites2(EngineState& st, const Rect& r) {
  GraphicsState& g = st.graphics;
  if (g.allSprites2Hidden) return;
  for (int n = kSprite2Slots - 1; n >= 0; --n) {
    Sprite2Slot& slot = g.sprites2[static_cast<size_t>(n)];
    if (slot.tag.empty() || !slot.visible) continue;
    const Placement2 p{slot.centreX, slot.centreY, slot.scaleX, slot.scaleY, slot.rotation};
    DrawSprite2(slot.sprite, g.composition.surface, &r, p, slot.sprite.alpha, slot.add);
  }
}

bool TextComposed(EngineState& st) { return st.graphics.textLayer.composed && st.graphics.textLayer.composed(st); }
bool TextAtBack(EngineState& st) { return st.graphics.textLayer.atBack && st.graphics.textLayer.atBack(st); }

void DrawTextLayer(EngineState& st, const Rect& r) {
  if (TextComposed(st) && st.graphics.textLayer.compose) {
    st.graphics.textLayer.compose(st, st.graphics.composition.surface, r.left, r.top, r.right, r.bottom);
  }
}

// One animated picture; true when its cell changed (and it needs drawing again).
bool AdvanceCell(Sprite& s, int64_t now) {
  if (s.cellCount <= 1 || !s.HasSurface()) return false;
  if (s.cell >= s.cellCount) s.cell = s.cellCount - 1;  // a cell set past the end reads the last delay
  if (s.cell < 0) s.cell = 0;
  const int delay = s.cellDelay == kDelayList
                        ? (static_cast<size_t>(s.cell) < s.cellDelays.size() ? s.cellDelays[static_cast<size_t>(s.cell)] : 0)
                        : s.cellDelay;
  if (now - s.animStart <= delay) return false;
  int next = s.cell + s.animDir;
  if (next < 0 || next >= s.cellCount) {
    switch (s.loopMode) {
      case LoopMode::Wrap: next = 0; break;
      case LoopMode::StopAtEnd: s.cell = s.cellCount - 1; return false;
      case LoopMode::PingPong:
        next = s.cell - s.animDir;
        s.animDir = -s.animDir;
        next = std::clamp(next, 0, s.cellCount - 1);
        break;
      case LoopMode::None: next = s.cell; break;
    }
  }
  s.cell = next;
  s.animStart = now;
  return true;
}

// A shown "*n" slot's turn of the animation tick: true when its layer changed.
bool TickLayerSlot(EngineState& st, const SpriteSlot& slot, int64_t now) {
  const int layer = LayerOfTag(slot.tag);
  return layer >= 0 && st.graphics.pluginCalls.tickLayer && st.graphics.pluginCalls.tickLayer(st, layer, now);
}

}  // namespace

Rect WholeScreen(const EngineState& st) { return Rect{0, 0, st.ScreenWidth - 1, st.ScreenHeight - 1}; }

void AddDirty(EngineState& st, int left, int top, int right, int bottom) {
  Rect& d = st.graphics.dirty;
  if (d.IsZero()) {
    d = Rect{left, top, right, bottom};
  } else {
    d = Rect{std::min(d.left, left), std::min(d.top, top), std::max(d.right, right), std::max(d.bottom, bottom)};
  }
  d.left = std::max(d.left, 0);
  d.top = std::max(d.top, 0);
  d.right = std::min(d.right, st.ScreenWidth - 1);
  d.bottom = std::min(d.bottom, st.ScreenHeight - 1);
}

void AddDirtyScreen(EngineState& st) { AddDirty(st, 0, 0, st.ScreenWidth - 1, st.ScreenHeight - 1); }

void DirtySprite(EngineState& st, int n) {
  if (n < 0 || n >= kSpriteSlots) return;
  const SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  if (IsLayerSlot(slot)) {
    AddDirtyScreen(st);
    return;
  }
  const Sprite& s = slot.sprite;
  AddDirty(st, slot.x, slot.y, FarEdge(slot.x, s.VisibleWidth()), FarEdge(slot.y, s.Height()));
}

void DirtySprite2(EngineState& st, int n) {
  if (n < 0 || n >= kSprite2Slots) return;
  const Sprite2Slot& slot = st.graphics.sprites2[static_cast<size_t>(n)];
  const int64_t f = Sprite2HalfSide(slot.sprite, slot.scaleX, slot.scaleY);
  auto edge = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())); };
  AddDirty(st, edge(slot.centreX - f), edge(slot.centreY - f), edge(slot.centreX + f), edge(slot.centreY + f));
}

void DirtyCharacter(EngineState& st, int position) {
  const Character& c = st.graphics.characters[static_cast<size_t>(position)];
  AddDirty(st, c.x, c.y, FarEdge(c.x, c.sprite.VisibleWidth()), FarEdge(c.y, c.sprite.Height()));
}

void Compose(EngineState& st, const Rect* rect) {
  GraphicsState& g = st.graphics;
  Rect r = rect ? *rect : WholeScreen(st);
  r.right = std::min(r.right, st.ScreenWidth - 1);
  r.bottom = std::min(r.bottom, st.ScreenHeight - 1);
  if (!ClipToSurface(g.composition.surface, r)) return;
  if (!BackgroundHidden(st)) DrawBackground(st, r);
  DrawSprites(st, r, kSpriteSlots - 1, g.humanz + 1);
  DrawCharacters(st, r);
  const bool atBack = TextAtBack(st);
  if (atBack) {
    ApplyColourFilters(g, g.composition.surface, r);
    DrawSprites2(st, r);
    DrawTextLayer(st, r);
  }
  DrawSprites(st, r, std::min(g.humanz, kSpriteSlots - 1), 0);
  if (!atBack) {
    DrawSprites2(st, r);
    ApplyColourFilters(g, g.composition.surface, r);
  }
  if (!SayaHidesParts(g)) DrawOverlays(st, g.composition.surface, r);
  if (!atBack) DrawTextLayer(st, r);
}

void AdvanceAnimations(EngineState& st) {
  GraphicsState& g = st.graphics;
  if (!st.platform || !g.surfacesReady) return;
  const int64_t now = static_cast<int64_t>(st.platform->NowMs());
  bool changed = false;
  for (int n = 0; n < kSpriteSlots; ++n) {
    SpriteSlot& slot = g.slots[static_cast<size_t>(n)];
    if (slot.tag.empty() || !slot.visible) continue;
    if (IsLayerSlot(slot)) {
      if (TickLayerSlot(st, slot, now)) {
        AddDirtyScreen(st);
        changed = true;
      }
      continue;
    }
    if (AdvanceCell(slot.sprite, now)) {
      DirtySprite(st, n);
      changed = true;
    }
  }
  for (int p = 0; p < 3; ++p) {
    Character& c = g.characters[static_cast<size_t>(p)];
    if (c.tag.empty()) continue;
    if (AdvanceCell(c.sprite, now)) {
      DirtyCharacter(st, p);
      changed = true;
    }
  }
  if (!changed) return;
  const Rect dirty = g.dirty;
  Compose(st, &dirty);
  RunEffect(st, 1, 0, {}, &dirty);
}

int CharacterCentre(const EngineState& st, int position) {
  const int set = st.graphics.characterCentre[static_cast<size_t>(position)];
  if (set != -1) return set;
  const int defaults[3] = {st.ScreenWidth / 4, st.ScreenWidth / 2, st.ScreenWidth * 3 / 4};
  return defaults[position];
}

int CharacterBaseLine(const EngineState& st) {
  return st.graphics.characterBaseLine != -1 ? st.graphics.characterBaseLine : st.ScreenHeight;
}

void InitGraphics(EngineState& st) {
  GraphicsState& g = st.graphics;
  // The define block sets these again on every start.
  g.humanz = 499;
  g.characterCentre = {-1, -1, -1};
  g.characterBaseLine = -1;
  g.bgaliaX = -1, g.bgaliaY = 0, g.bgaliaWidth = 0, g.bgaliaHeight = 0;
  g.defaultTransMode = TransMode::Leftup;
  g.jpegMode = false;
  g.charactersStay = false;
  g.modeSaya = false;
  g.effects = DefaultEffectSlots();
  g.windowEffect = EffectSlot{1, 0, {}};
  g.effectBlank = 30;
  g.effectCut = false;
  for (Sprite* s : {&g.composition, &g.screen, &g.work, &g.background}) CreateBlank(*s, st.ScreenWidth, st.ScreenHeight);
  g.surfacesReady = true;
  if (st.platform) st.platform->SetScreenSurface(&g.screen.surface);
}

void ResetGraphics(EngineState& st) {
  GraphicsState& g = st.graphics;
  for (SpriteSlot& slot : g.slots) {
    slot.tag.clear();
    slot.x = slot.y = 0;
  }
  for (Character& c : g.characters) c.tag.clear();
  for (Sprite2Slot& slot : g.sprites2) {
    slot.tag.clear();
    slot.add = false;
  }
  g.allSprites2Hidden = false;
  ClearOverlays(st);
  g.humanOrder.clear();
  g.hideLow = 9999, g.hideHigh = -9999;
  g.allSpritesHidden = false;
  g.monocroOn = false;
  g.negaMode = 0;
  g.effectSpeed = 0;
  g.dirty = Rect{};
  for (Sprite* s : {&g.screen, &g.composition, &g.background}) {
    FillSurface(s->surface, 0);
    s->tag.clear();
  }
  g.backgroundName = "black";
  if (st.platform) st.platform->Present();
}

}  // namespace talemill
