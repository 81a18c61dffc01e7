// Drawing straight onto the screen surface (drawclear ... drawtext, shown by `draw`), copies of
// the shown picture, and the screenshot surface.
#include <algorithm>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "graphics/blend.h"
#include "graphics/bmp.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "graphics/stretch.h"
#include "graphics/tool_files.h"
#include "graphics/transform_draw.h"
#include "platform/platform.h"
#include "script/readers.h"

namespace talemill {

namespace {

Surface& Screen(EngineState& st) { return st.graphics.screen.surface; }

// Reads any argument after a command's first. Each call moves the script reader on, so calls must
// be made in argument order, in separate statements and not within one argument list, where C++
// leaves the order open.
int Next(EngineState& st) {
  ReadComma(st);
  return ReadNumber(st);
}

// Centre x, centre y, scale x, scale y, rotation; `leading` when a comma comes first.
Placement2 ReadPlacement(EngineState& st, bool leading = true) {
  Placement2 p;
  p.centreX = leading ? Next(st) : ReadNumber(st);
  p.centreY = Next(st);
  p.scaleX = Next(st);
  p.scaleY = Next(st);
  p.rotation = Next(st);
  return p;
}

// n, cell, alpha: the sprite (null outside 0 ... 999) with its cell set and kept.
Sprite* ReadDrawnSprite(EngineState& st, int& alpha) {
  const int n = ReadNumber(st);
  const int cell = Next(st);
  // The alpha is handed back and not stored: drawsp writes it into the sprite, while drawsp2 and
  // drawsp3 pass it on for that one drawing.
  alpha = std::clamp(Next(st), 0, 255);
  if (n < 0 || n >= kSpriteSlots) return nullptr;
  Sprite& s = st.graphics.slots[static_cast<size_t>(n)].sprite;
  // The inner max keeps the upper limit at 0 for a sprite without cells; std::clamp requires that
  // it not fall below the lower one.
  s.cell = std::clamp(cell, 0, std::max(s.cellCount - 1, 0));
  return &s;
}

}  // namespace

void CmdDrawclear(EngineState& st, const CommandDef&) { FillSurface(Screen(st), 0); }

void CmdDrawfill(EngineState& st, const CommandDef&) {
  // Clamping keeps a channel from spilling into its neighbour once shifted: 300, 128, 0 becomes
  // 0xFF8000.
  const int r = std::clamp(ReadNumber(st), 0, 255);
  const int g = std::clamp(Next(st), 0, 255);
  const int b = std::clamp(Next(st), 0, 255);
  FillSurface(Screen(st), static_cast<uint32_t>(r << 16 | g << 8 | b));
}

void CmdDrawbg(EngineState& st, const CommandDef&) {
  // CopyRect clips to both surfaces, so a background smaller than the screen leaves the rest of
  // the screen as it was.
  CopyRect(st.graphics.background.surface, Screen(st), WholeScreen(st));
}

void CmdDrawbg2(EngineState& st, const CommandDef&) {
  const Placement2 p = ReadPlacement(st, false);
  Sprite& bg = st.graphics.background;
  // These settings are written to the shared background sprite itself and remain after the
  // drawing.
  bg.transMode = TransMode::Copy;
  bg.cellCount = 1;
  bg.cell = 0;
  bg.alpha = 255;
  DrawSprite2(bg, Screen(st), nullptr, p, 255, false);
}

void CmdDrawsp(EngineState& st, const CommandDef&) {
  int alpha = 0;
  Sprite* s = ReadDrawnSprite(st, alpha);
  const int x = Next(st);
  const int y = Next(st);
  // The null test waits until x and y are read, so a bad slot number still consumes the whole
  // argument list.
  if (!s) return;
  s->alpha = alpha;
  DrawSprite(st, *s, Screen(st), nullptr, x, y);
}

void CmdDrawsp2(EngineState& st, const CommandDef&) {
  int alpha = 0;
  Sprite* s = ReadDrawnSprite(st, alpha);
  const Placement2 p = ReadPlacement(st);
  if (s) DrawSprite2(*s, Screen(st), nullptr, p, alpha, false);
}

void CmdDrawsp3(EngineState& st, const CommandDef&) {
  int alpha = 0;
  Sprite* s = ReadDrawnSprite(st, alpha);
  const int x = Next(st);
  const int y = Next(st);
  int m[4];
  for (int& v : m) v = Next(st);
  if (s) DrawAffine(*s, Screen(st), x, y, m[0], m[1], m[2], m[3], alpha);
}

void CmdDrawtext(EngineState& st, const CommandDef&) {
  // The hook may be unset, in which case nothing is drawn. The corners are inclusive, hence the -
  // 1.
  if (st.graphics.textLayer.compose) st.graphics.textLayer.compose(st, Screen(st), 0, 0, st.ScreenWidth - 1, st.ScreenHeight - 1);
}

void CmdDraw(EngineState& st, const CommandDef&) {
  if (st.platform) st.platform->Present();
}

// The window shows the screen surface and nothing else, so the shown picture is already there.
void CmdOfscopy(EngineState&, const CommandDef&) {}

void CmdBgcopy(EngineState& st, const CommandDef&) {
  GraphicsState& g = st.graphics;
  // The background needs a surface of screen size first, since CopyRect clips to what is there.
  CreateBlank(g.background, st.ScreenWidth, st.ScreenHeight);
  CopyRect(Screen(st), g.background.surface, WholeScreen(st));
  g.background.tag.clear();
  g.background.transMode = TransMode::Copy;
  g.backgroundName = "*bgcpy";
}

void CmdGetscreenshot(EngineState& st, const CommandDef&) {
  const int w = ReadNumber(st);
  const int h = Next(st);
  Sprite& shot = st.graphics.screenshot;
  // Released before the size is checked, so a refused size leaves no screenshot and not the
  // previous one.
  ReleaseSurface(shot);
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return;  // no picture of no size
  CreateBlank(shot, w, h);
  shot.transMode = TransMode::Copy;
  const Surface& screen = Screen(st);
  if (screen.Empty()) return;
  // The whole screen is fitted to w x h without keeping its proportions: 800 x 600 asked for as
  // 200 x 100 comes out flattened.
  StretchAverage(screen, Rect{0, 0, screen.width - 1, screen.height - 1}, shot.surface, Rect{0, 0, w - 1, h - 1});
}

// savescreenshot (`arg` 0, then released), savescreenshot2 (1, kept).
void CmdSavescreenshot(EngineState& st, const CommandDef& cmd) {
  const StrBuf name = ReadString(st);
  Sprite& shot = st.graphics.screenshot;
  if (shot.HasSurface()) WriteBmpFile(st, name, shot.surface);
  // The release does not depend on the write: with `arg` 0 the screenshot is gone afterwards in
  // every case.
  if (cmd.arg == 0) ReleaseSurface(shot);
}

void CmdDeletescreenshot(EngineState& st, const CommandDef&) { ReleaseSurface(st.graphics.screenshot); }

}  // namespace talemill
