#pragma once
// The image slot: a picture in the engine's surface layout, the tag it came from, how it is cut
// into cells and how its transparent pixels are found. Plain data; only core headers.
#include <cstdint>
#include <vector>

#include "core/strbuf.h"
#include "core/surface.h"

namespace talemill {

enum class TransMode : int {
  Leftup = 0,    // key: the top-left pixel of the whole bitmap
  Alpha = 1,     // each cell is a colour half and a mask half (blue byte, 0 opaque)
  ColorKey = 2,  // key: a stored colour, or a palette index on 8-bit pictures
  Copy = 3,      // no transparency
  Rightup = 4,   // key: the top-right pixel of the whole bitmap
};

constexpr int kNeverAdvance = 0xFFFFFF;  // cellDelay of a strip that never animates by itself
constexpr int kDelayList = -1;           // cellDelay: per-cell delays in cellDelays

enum class LoopMode : int { Wrap = 0, StopAtEnd = 1, PingPong = 2, None = 3 };

struct Sprite {
  StrBuf tag;             // the tag last loaded; empty = nothing loaded (or rebuilt since)
  int64_t animStart = 0;  // platform ms at which the current cell began
  int animDir = 1;
  int keyRed = 0, keyGreen = 0, keyBlue = 0;
  int keyIndex = 0;
  Surface surface;        // Empty() = no surface
  int additive = 0;       // 1: text-built, the colour half already holds colour x coverage
  TransMode transMode = TransMode::Copy;
  int alpha = -1;         // -1: drawn at full strength without the alpha path
  int cell = 0;
  int cellCount = 1;      // at least 1 once a tag has been parsed
  int cellDelay = 0;
  std::vector<int> cellDelays;
  LoopMode loopMode = LoopMode::Wrap;

  bool HasSurface() const { return !surface.Empty(); }
  int CellWidth() const { return cellCount > 0 ? surface.width / cellCount : 0; }
  int VisibleWidth() const { return transMode == TransMode::Alpha ? CellWidth() / 2 : CellWidth(); }
  int Height() const { return surface.height; }
};

// The lines of a text sprite (`strsp`, `logsp`, `logsp2`): what is not given comes from the
// text window's settings.
struct TextSpriteLayout {
  bool on = false;        // off: one line, sized by the text (`:s` tags)
  bool hasGrid = false;   // columns and rows given (strsp)
  int columns = 0, rows = 0;
  bool hasSteps = false;  // glyph size and steps given (strsp, logsp2)
  int glyphWidth = 0, glyphHeight = 0, xStep = 0, yStep = 0;
  bool hasLook = false;   // bold and shadow given (strsp)
  bool bold = false, shadow = false;
};

// What a `:s` tag or a text-sprite command asks the text layer to build.
struct StringSpriteRequest {
  StrBuf text;
  std::vector<uint32_t> colours;  // 0xRRGGBB, one cell each, 1 to 11
  bool hasSize = false;           // the `/w,h,spacing[,style]` part was given
  int glyphWidth = 0, glyphHeight = 0, spacing = 0;
  bool hasStyle = false;
  int style = 0;
  TextSpriteLayout layout;
};

// Releasing keeps placement data; clearing returns the slot to its first state.
void ReleaseSurface(Sprite& s);
void ClearSprite(Sprite& s);
// Releases, then makes a black surface of w x h (24 or 8 bits).
void CreateBlank(Sprite& s, int w, int h, int bits = 24);
// (x, y) relative to the sprite's top-left corner, x within the visible width.
bool IsTransparentAt(const Sprite& s, int x, int y);

}  // namespace talemill
