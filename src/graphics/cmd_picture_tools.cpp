// Commands that recolour or bend pictures: sp_rgb_gradation, panoramatest and convgif, and the
// text-window picture's reload (`spreload -1`).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "graphics/blend.h"
#include "graphics/bmp.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "graphics/stretch.h"
#include "platform/files.h"
#include "platform/picture_decode.h"
#include "platform/platform.h"
#include "script/readers.h"

namespace talemill {

namespace {

int Next(EngineState& st) {
  ReadComma(st);
  return ReadNumber(st);
}

// The first and last rows (from the top) of the first cell holding a pixel of the key colour.
bool KeyRows(const Sprite& s, const uint8_t key[3], int& first, int& last) {
  const Surface& p = s.surface;
  const int w = std::min(s.VisibleWidth(), p.width);
  first = -1, last = -1;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      if (std::memcmp(row + x * 3, key, 3) == 0) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return first >= 0;
}

void Gradate(Sprite& s, const int top[3], const int bottom[3], const uint8_t key[3], int mask) {
  int first = 0, last = 0;
  if (!KeyRows(s, key, first, last)) return;
  Surface& p = s.surface;
  const int w = std::min(s.VisibleWidth(), p.width), visible = s.VisibleWidth();
  const int span = last - first;
  const uint8_t m = static_cast<uint8_t>(std::clamp(mask, 0, 255));
  for (int y = first; y <= last; ++y) {
    const int k = y - first;
    uint8_t colour[3];  // blue, green, red
    for (int c = 0; c < 3; ++c) {
      const int v = span == 0 ? top[c] : ((span - k) * top[c] + k * bottom[c]) / span;
      colour[2 - c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
    uint8_t* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      if (std::memcmp(row + x * 3, key, 3) != 0) continue;
      std::memcpy(row + x * 3, colour, 3);
      // The mask pixel lies one visible width to the right: only where the picture has one.
      if (x + visible < p.width) std::memset(row + (x + visible) * 3, m, 3);
    }
  }
}

}  // namespace

void CmdSpRgbGradation(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  int top[3], bottom[3], keyRgb[3];
  for (int& v : top) v = Next(st);
  for (int& v : bottom) v = Next(st);
  for (int& v : keyRgb) v = Next(st);
  const int mask = Next(st);
  Sprite* s = nullptr;
  if (n == -1) {
    s = st.graphics.textLayer.windowImage ? st.graphics.textLayer.windowImage(st) : nullptr;
  } else if (n >= 0 && n < kSpriteSlots) {
    s = &st.graphics.slots[static_cast<size_t>(n)].sprite;
  }
  if (!s || !s->HasSurface() || s->surface.bitsPerPixel != 24) return;
  const uint8_t key[3] = {static_cast<uint8_t>(keyRgb[2]), static_cast<uint8_t>(keyRgb[1]), static_cast<uint8_t>(keyRgb[0])};
  Gradate(*s, top, bottom, key, mask);
  if (n >= 0) {
    DirtySprite(st, n);
  } else if (st.graphics.textLayer.windowRect) {
    int l = 0, t = 0, r = 0, b = 0;
    st.graphics.textLayer.windowRect(st, l, t, r, b);
    AddDirty(st, l, t, r, b);
  }
}

// The composed screen bent like the inside of a cylinder: each column's middle part stretched
// over its whole height. The window shows the screen surface, so the bent picture goes there.
void CmdPanoramatest(EngineState& st, const CommandDef&) {
  GraphicsState& g = st.graphics;
  if (!g.surfacesReady) return;
  Compose(st, nullptr);
  const int w = st.ScreenWidth, h = st.ScreenHeight;
  for (int x = 0; x < w; ++x) {
    const int t = x - w / 2;
    const int y0 = std::abs(static_cast<int>(std::floor(w * (1 - std::cos(t * 3.14 / w)) / 24)));
    if (h - 2 * y0 <= 0) continue;
    StretchAverage(g.composition.surface, Rect{x, y0, x, h - y0 - 1}, g.screen.surface, Rect{x, 0, x, h - 1});
  }
  if (st.platform) st.platform->Present();
}

void CmdConvgif(EngineState& st, const CommandDef&) {
  const StrBuf name = ReadString(st);
  const std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
  std::string bytes;
  if (!path || !platform::IsRegularFile(*path) || !platform::ReadWholeFile(*path, bytes)) return;
  Surface picture;
  if (!platform::DecodePicture(bytes, kMaxPictureSide, picture)) return;
  CopyRect(picture, st.graphics.background.surface, Rect{0, 0, picture.width - 1, picture.height - 1});
}

void CmdCreatedummy(EngineState&, const CommandDef&) {}

}  // namespace talemill
