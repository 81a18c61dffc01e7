/*
 * Keeps the rectangle of the screen that needs redrawing, rebuilds the composition surface inside
 * it layer by layer, and moves cell animations on. A change first marks its area through AddDirty;
 * Compose then plans a list of steps in layer order and runs them, in bands of rows where the kind
 * of step allows it. The result reaches the screen surface only when RunEffect runs afterwards,
 * which also empties the dirty rectangle. Rectangles here are inclusive on all four sides.
 * InitGraphics has to run first, since it creates the surfaces and sets surfacesReady.
 */
#include "graphics/compose.h"

#include <algorithm>
#include <limits>
#include <vector>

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
  // With start 100 and size 50 the last pixel is 149 and the result 151, so the inclusive dirty
  // rectangle errs on the large side. The sum is made in 64 bits: a start near the top of the int
  // range gives the largest int and does not wrap to a negative edge.
  return static_cast<int>(std::min<int64_t>(int64_t{start} + size + 1, std::numeric_limits<int>::max()));
}

// Such a slot stands for a plug-in layer: it has no cells to advance here and does not count as
// covering the screen.
bool IsLayerSlot(const SpriteSlot& slot) { return !slot.tag.empty() && slot.tag[0] == '*'; }

// An empty tag means a free slot. Slots hideLow to hideHigh, both included, are kept out; the 9999
// and -9999 of ResetGraphics make that range empty, because every slot number is above -9999.
bool SlotDrawn(const GraphicsState& g, int n) {
  const SpriteSlot& slot = g.slots[static_cast<size_t>(n)];
  return !slot.tag.empty() && slot.visible && (n < g.hideLow || n > g.hideHigh);
}

// On a 640 pixel wide screen a picture at x -10 must be at least 650 wide, as -10 + 650 = 640. A
// picture whose mode is not Copy does not count however large it is, and the background is then
// drawn under it.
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
  // The same test as in AddCharacters: characters that are switched off must not count, or the
  // background would be left out with nothing drawn over it.
  if (g.allSpritesHidden && !g.charactersStay) return false;
  for (const Character& c : g.characters) {
    // For a character an alpha of -1 counts as opaque as well as 255; a sprite slot needs exactly
    // 255.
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
    // r.right is inclusive, so a 640 wide background with r.right 639 needs no fill. A 600 wide
    // one does, or pixels of an earlier composition would stay to the right of it.
    if (bg.width <= r.right || bg.height <= r.bottom) FillRect(out, r, 0);  // a background smaller than the screen
    CopyRect(bg, out, r);
    return;
  }
  FillRect(out, r, 0);
  // The background picture's own corner lies at bgaliaX, bgaliaY, and the area is cut to r. With
  // width 0 the right edge is one less than the left, so the loops below draw nothing and r stays
  // black.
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

// A hook that is not set answers no, so without a text layer PlanComposition adds no text step and
// uses the order for text in front.
bool TextComposed(EngineState& st) { return st.graphics.textLayer.composed && st.graphics.textLayer.composed(st); }
bool TextAtBack(EngineState& st) { return st.graphics.textLayer.atBack && st.graphics.textLayer.atBack(st); }

// One step of a composition, in drawing order. Steps that touch each pixel on its own (the
// background, pictures, colour filters) are drawn band by band, all of them over one band of
// rows before the next: the band's rows then stay in the nearest cache from the background copy
// to the last picture, where layer after layer over the whole screen would fetch the screen
// again from far memory for each. The text window, the overlays and layer plug-ins are drawn whole.
struct ComposeStep {
  enum class Kind { Background, Picture, Picture2, Filters, TextLayer, Overlays, Layer } kind;
  int top = 0, bottom = 0;  // the rows it can touch (inclusive)
  Sprite* sprite = nullptr;
  int x = 0, y = 0;            // Picture: top-left corner
  Sprite2Slot* slot = nullptr;  // Picture2
  int layer = -1;               // Layer: the plug-in, called once over the whole rectangle
  // A kind not named here counts as banded. A new kind that must be called once over the whole
  // rectangle has to be added, or it would run again for each band.
  bool Banded() const { return kind != Kind::TextLayer && kind != Kind::Overlays && kind != Kind::Layer; }
};

constexpr int kBandRows = 64;

int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The step keeps a pointer to the sprite, not a copy, and the rows it touches, so that RunBanded
// can pass over bands the picture does not reach. The last row is computed in 64 bits, since y may
// lie near the end of the int range.
void AddPicture(std::vector<ComposeStep>& steps, Sprite& s, int x, int y) {
  if (!s.HasSurface()) return;
  ComposeStep step{ComposeStep::Kind::Picture};
  step.top = y, step.bottom = ClampToInt(int64_t{y} + s.Height() - 1);
  step.sprite = &s, step.x = x, step.y = y;
  steps.push_back(step);
}

void AddWhole(std::vector<ComposeStep>& steps, ComposeStep::Kind kind) {
  ComposeStep step{kind};
  // The full int range meets every band, so a Background or Filters step is never passed over by
  // the row test in RunBanded.
  step.top = std::numeric_limits<int>::min(), step.bottom = std::numeric_limits<int>::max();
  steps.push_back(step);
}

// A "*n" slot: layer plug-in n draws itself in the slot's place (nothing for a bad number).
void AddLayer(EngineState& st, std::vector<ComposeStep>& steps, const SpriteSlot& slot) {
  const int layer = LayerOfTag(slot.tag);
  if (layer < 0 || !st.graphics.pluginCalls.drawLayer) return;
  // The rows stay 0 to 0 here, which does no harm: only RunBanded reads them, and a Layer step
  // does not go through it.
  ComposeStep step{ComposeStep::Kind::Layer};
  step.layer = layer;
  steps.push_back(step);
}

// Slots from down to downTo, both included. The highest number is added first and so lies furthest
// back; slot 0 ends up on top. When from is below downTo nothing is added.
void AddSprites(EngineState& st, std::vector<ComposeStep>& steps, int from, int downTo) {
  GraphicsState& g = st.graphics;
  if (g.allSpritesHidden) return;
  if (SayaHidesParts(g)) downTo = std::max(downTo, 10);
  for (int n = from; n >= downTo; --n) {
    SpriteSlot& slot = g.slots[static_cast<size_t>(n)];
    if (!SlotDrawn(g, n)) continue;
    if (IsLayerSlot(slot)) {
      AddLayer(st, steps, slot);
      continue;
    }
    AddPicture(steps, slot.sprite, slot.x, slot.y);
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

void AddCharacters(EngineState& st, std::vector<ComposeStep>& steps) {
  GraphicsState& g = st.graphics;
  if (g.allSpritesHidden && !g.charactersStay) return;
  int order[3] = {0, 1, 2};
  int count = 3;
  if (!g.humanOrder.empty()) {
    count = 0;
    // The order is read from its third letter back to its first, so the first letter is drawn last
    // and stands in front: "lcr" gives r, c, l. Letters past the third are ignored, which keeps
    // order[] within its three entries; an unknown letter is passed over, and a character not
    // named is not drawn.
    for (int k = std::min<int>(2, static_cast<int>(g.humanOrder.size()) - 1); k >= 0; --k) {
      const int index = CharacterIndex(g.humanOrder[static_cast<size_t>(k)]);
      if (index >= 0) order[count++] = index;
    }
  }
  for (int k = 0; k < count; ++k) {
    Character& c = g.characters[static_cast<size_t>(order[k])];
    if (!c.tag.empty()) AddPicture(steps, c.sprite, c.x, c.y);
  }
}

// Extended sprites, 255 down to 0; only those shown become steps.
void AddSprites2(EngineState& st, std::vector<ComposeStep>& steps) {
  GraphicsState& g = st.graphics;
  if (g.allSprites2Hidden) return;
  for (int n = kSprite2Slots - 1; n >= 0; --n) {
    Sprite2Slot& slot = g.sprites2[static_cast<size_t>(n)];
    if (slot.tag.empty() || !slot.visible) continue;
    ComposeStep step{ComposeStep::Kind::Picture2};
    // The picture stays within its half diagonal of the centre; two rows spare for rounding.
    const int64_t half = int64_t{Sprite2HalfSide(slot.sprite, slot.scaleX, slot.scaleY)} + 2;
    step.top = ClampToInt(slot.centreY - half), step.bottom = ClampToInt(slot.centreY + half);
    step.slot = &slot;
    steps.push_back(step);
  }
}

// The steps of a composition in the fixed layer order.
std::vector<ComposeStep> PlanComposition(EngineState& st) {
  // The steps point into the slots of st.graphics, so a plan is made anew for each Compose and
  // must not be kept.
  GraphicsState& g = st.graphics;
  std::vector<ComposeStep> steps;
  steps.reserve(64);
  if (!BackgroundHidden(st)) AddWhole(steps, ComposeStep::Kind::Background);
  // humanz splits the slots around the characters: at 499, slots above 499 are drawn behind them,
  // and 499 down to 0 in front by the second AddSprites call below.
  AddSprites(st, steps, kSpriteSlots - 1, g.humanz + 1);
  AddCharacters(st, steps);
  const bool atBack = TextAtBack(st);
  const bool text = TextComposed(st) && g.textLayer.compose;
  // With the text window at the back, the filters, extended sprites and text all come before the
  // front slots. The filters then change only the background, the rear slots and the characters;
  // what is drawn later keeps its colours.
  if (atBack) {
    AddWhole(steps, ComposeStep::Kind::Filters);
    AddSprites2(st, steps);
    if (text) AddWhole(steps, ComposeStep::Kind::TextLayer);
  }
  AddSprites(st, steps, std::min(g.humanz, kSpriteSlots - 1), 0);
  // With the text in front, the filters come after the front slots and the extended sprites, so
  // they change every picture, while the overlays and text that follow are left unfiltered.
  if (!atBack) {
    AddSprites2(st, steps);
    AddWhole(steps, ComposeStep::Kind::Filters);
  }
  if (!SayaHidesParts(g)) AddWhole(steps, ComposeStep::Kind::Overlays);
  if (!atBack && text) AddWhole(steps, ComposeStep::Kind::TextLayer);
  return steps;
}

// r is one band for banded kinds and the whole rectangle for the others. Each drawing call gets it
// as its limit, because a step that drew outside its band would paint over bands already finished.
void RunStep(EngineState& st, const ComposeStep& step, const Rect& r) {
  GraphicsState& g = st.graphics;
  Surface& out = g.composition.surface;
  switch (step.kind) {
    case ComposeStep::Kind::Background: DrawBackground(st, r); break;
    case ComposeStep::Kind::Picture: DrawSprite(st, *step.sprite, out, &r, step.x, step.y); break;
    case ComposeStep::Kind::Picture2: {
      Sprite2Slot& slot = *step.slot;
      const Placement2 p{slot.centreX, slot.centreY, slot.scaleX, slot.scaleY, slot.rotation};
      DrawSprite2(slot.sprite, out, &r, p, slot.sprite.alpha, slot.add);
      break;
    }
    case ComposeStep::Kind::Filters: ApplyColourFilters(g, out, r); break;
    case ComposeStep::Kind::TextLayer: g.textLayer.compose(st, out, r.left, r.top, r.right, r.bottom); break;
    case ComposeStep::Kind::Overlays: DrawOverlays(st, out, r); break;
    case ComposeStep::Kind::Layer: g.pluginCalls.drawLayer(st, step.layer, out, r); break;
  }
}

// Steps [first, last) band by band, from the bottom band up: rows are stored bottom-up, so
// memory is walked forwards.
void RunBanded(EngineState& st, const std::vector<ComposeStep>& steps, size_t first, size_t last, const Rect& r) {
  // Rows 0 to 479 give the bands 416-479, 352-415 and so on up to 0-31, where max cuts the last
  // one short. Within a band the steps keep their planned order, so the layers overlap just as if
  // each were drawn whole.
  for (int bottom = r.bottom; bottom >= r.top; bottom -= kBandRows) {
    const Rect band{r.left, std::max(r.top, bottom - kBandRows + 1), r.right, bottom};
    for (size_t k = first; k < last; ++k) {
      if (steps[k].bottom >= band.top && steps[k].top <= band.bottom) RunStep(st, steps[k], band);
    }
  }
}

// One animated picture; true when its cell changed (and it needs drawing again).
bool AdvanceCell(Sprite& s, int64_t now) {
  if (s.cellCount <= 1 || !s.HasSurface()) return false;
  if (s.cell >= s.cellCount) s.cell = s.cellCount - 1;  // a cell set past the end reads the last delay
  if (s.cell < 0) s.cell = 0;
  // A cell with no entry in the delay list has delay 0 and changes as soon as the clock has moved
  // on.
  const int delay = s.cellDelay == kDelayList
                        ? (static_cast<size_t>(s.cell) < s.cellDelays.size() ? s.cellDelays[static_cast<size_t>(s.cell)] : 0)
                        : s.cellDelay;
  // The delay must be exceeded: with animStart 1000 and delay 100 the cell stays at 1100 and
  // changes at 1101. As animStart then becomes now, a late tick moves one cell on and does not
  // catch up.
  if (now - s.animStart <= delay) return false;
  int next = s.cell + s.animDir;
  if (next < 0 || next >= s.cellCount) {
    switch (s.loopMode) {
      case LoopMode::Wrap: next = 0; break;
      case LoopMode::StopAtEnd: s.cell = s.cellCount - 1; return false;
      case LoopMode::PingPong:
        // The direction turns without showing the end cell twice: with three cells, cell 2 going
        // up gives 1, and cell 0 going down gives 1. The clamp keeps next a valid cell.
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
  // An all-zero rectangle means nothing is marked yet. It has to be replaced, not joined, or every
  // first mark would stretch to the top-left corner.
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

// Marks only the place the slot has now. Code that moves, shrinks or clears a sprite must mark it
// before the change as well as after, or the old picture stays on the screen.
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

// The square does not depend on the rotation, so turning the sprite needs no other size; a change
// of scale or centre does. Edges are held inside the int range before they are narrowed.
void DirtySprite2(EngineState& st, int n) {
  if (n < 0 || n >= kSprite2Slots) return;
  const Sprite2Slot& slot = st.graphics.sprites2[static_cast<size_t>(n)];
  const int64_t f = Sprite2HalfSide(slot.sprite, slot.scaleX, slot.scaleY);
  auto edge = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())); };
  AddDirty(st, edge(slot.centreX - f), edge(slot.centreY - f), edge(slot.centreX + f), edge(slot.centreY + f));
}

// position indexes the characters directly and must be 0, 1 or 2: left, centre, right, as in
// CharacterIndex.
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
  const std::vector<ComposeStep> steps = PlanComposition(st);
  // Neighbouring banded steps run together as one group. A whole step ends the group, since it
  // draws over what came before and needs all those rows finished first.
  for (size_t k = 0; k < steps.size();) {
    if (!steps[k].Banded()) {
      RunStep(st, steps[k++], r);
      continue;
    }
    size_t end = k;
    while (end < steps.size() && steps[end].Banded()) ++end;
    RunBanded(st, steps, k, end, r);
    k = end;
  }
}

void AdvanceAnimations(EngineState& st) {
  GraphicsState& g = st.graphics;
  if (!st.platform || !g.surfacesReady) return;
  const int64_t now = static_cast<int64_t>(st.platform->NowMs());
  bool changed = false;
  for (int n = 0; n < kSpriteSlots; ++n) {
    SpriteSlot& slot = g.slots[static_cast<size_t>(n)];
    // This looks only at the slot's own visible flag. Sprites kept out by the hide range or
    // allSpritesHidden still advance, so they are at the right cell when they come back.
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
  // With no cell changed, areas marked by commands stay pending. Once one has changed, they lie in
  // the same dirty rectangle and are shown along with it.
  if (!changed) return;
  const Rect dirty = g.dirty;
  Compose(st, &dirty);
  // Effect 1 copies the rectangle to the screen at once, without the pause other effects end with,
  // so a tick does not hold up the loop that calls it.
  RunEffect(st, 1, 0, {}, &dirty);
}

// -1 means not set. On a 640 pixel wide screen the defaults are 160, 320 and 480.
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
  // bgaliaX -1 is the mark DrawBackground tests for an unplaced background; the other three values
  // are then not read.
  g.bgaliaX = -1, g.bgaliaY = 0, g.bgaliaWidth = 0, g.bgaliaHeight = 0;
  g.defaultTransMode = TransMode::Leftup;
  g.jpegMode = false;
  g.charactersStay = false;
  g.modeSaya = false;
  g.effects = DefaultEffectSlots();
  g.windowEffect = EffectSlot{1, 0, {}};
  g.effectBlank = 30;
  g.effectCut = false;
  // The surfaces must exist before surfacesReady is set, as Compose users and RunEffect rely on
  // that flag, and before the platform is given the address of the screen surface.
  for (Sprite* s : {&g.composition, &g.screen, &g.work, &g.background}) CreateBlank(*s, st.ScreenWidth, st.ScreenHeight);
  g.surfacesReady = true;
  if (st.platform) st.platform->SetScreenSurface(&g.screen.surface);
}

// Clearing a tag is enough to free a slot, because drawing and animation both skip empty tags. The
// settings InitGraphics makes, such as humanz, the effect table and the character centres, are
// kept.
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
  // The surfaces below are blackened and presented directly, so nothing marked earlier needs
  // drawing any more.
  g.dirty = Rect{};
  for (Sprite* s : {&g.screen, &g.composition, &g.background}) {
    FillSurface(s->surface, 0);
    s->tag.clear();
  }
  g.backgroundName = "black";
  if (st.platform) st.platform->Present();
}

}  // namespace talemill
