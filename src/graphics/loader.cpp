/*
 * Loads a sprite from its tag. LoadSpriteImage parses the tag, sets mode and cells, then makes a
 * blank, has the text layer build a string sprite, or reads a file and applies first the mask,
 * then the filters. A mask is loaded through LoadSpriteImageJ, so these functions call each other.
 * Whether a failure stops the run depends on switches in st.graphics and st.script.options, one of
 * which LoadSpriteImageQuiet sets for the length of its call.
 */
#include "graphics/loader.h"

#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "script/script_calls.h"
#include "core/fatal.h"
#include "graphics/blend.h"
#include "graphics/image_tag.h"
#include "graphics/picture_source.h"
#include "platform/platform.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr size_t kMaxTagBytes = 511;

int64_t Now(EngineState& st) { return st.platform ? static_cast<int64_t>(st.platform->NowMs()) : 0; }

bool Quiet(const EngineState& st) {
  return st.graphics.jpegMode || st.graphics.quietLoad || st.script.options.noLoadError;
}

// A picture that is not there: a 2 x 2 black stand-in, silence, or the error.
void MissingPicture(EngineState& st, Sprite& s, const std::string& name) {
  // Tested first, so the blank wins over the quiet switches.
  if (st.graphics.blankOnMissing) {
    CreateBlank(s, 2, 2);
    return;
  }
  if (Quiet(st)) return;
  FatalErrorF(st, "ロードエラー", "ファイル%sを開けません。", name.c_str());
}

void ApplyTagLayout(EngineState& st, Sprite& s, const ImageTag& t) {
  if (t.hasMode) {
    s.transMode = t.mode;
    s.keyRed = t.keyRed, s.keyGreen = t.keyGreen, s.keyBlue = t.keyBlue;
    s.keyIndex = t.keyIndex;
  }
  if (t.hasCells) {
    s.cellCount = t.cellCount;
    s.cellDelay = t.cellDelay;
    s.cellDelays = t.delays;
    s.loopMode = t.loopMode;
  }
  s.animStart = Now(st);
}

// Copies the raw pixels of `from` (24 or 8 bits) into `to` at column dx, cut to `to`.
void CopyPixels(const Surface& from, Surface& to, int dx, int maxWidth) {
  // Limited by the source, the caller's width and the room right of dx, so a picture of another
  // size cannot write past the row.
  const int w = std::min({from.width, maxWidth, to.width - dx});
  const int h = std::min(from.height, to.height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = from.Row(y);
    uint8_t* d = to.Row(y) + dx * 3;
    for (int x = 0; x < w; ++x, d += 3) {
      if (from.bitsPerPixel == 8) {
        // The low byte of a palette entry is blue: 0x112233 is stored as 33, 22, 11.
        const uint32_t c = from.palette[s[x]];
        d[0] = c & 0xFF, d[1] = (c >> 8) & 0xFF, d[2] = (c >> 16) & 0xFF;
      } else {
        std::memcpy(d, s + x * 3, 3);
      }
    }
  }
}

// `:m`: the picture becomes the colour half of a fresh Alpha sprite, the mask its other half.
void MergeMask(EngineState& st, Sprite& s, const ImageTag& t) {
  if (!s.HasSurface()) return;
  Sprite mask;
  // The mask name holds no ';', so it cannot carry options with a mask of its own, and the nesting
  // ends here.
  LoadSpriteImageJ(st, mask, t.maskName);
  const int w = s.VisibleWidth(), h = s.Height();
  Sprite merged;
  merged.transMode = TransMode::Alpha;
  // Colour and mask lie side by side: a picture 100 wide gives 200 columns, 0-99 colour and
  // 100-199 mask.
  ResizeSurface(merged.surface, w * 2, h, 24);
  CopyPixels(s.surface, merged.surface, 0, w);
  if (mask.HasSurface() && (mask.surface.bitsPerPixel == 24 || mask.surface.bitsPerPixel == 8)) {
    CopyPixels(mask.surface, merged.surface, w, w);
  }
  merged.animStart = Now(st);
  // Replaces the whole sprite, not just the surface; fields not set on `merged` go back to their
  // defaults.
  s = std::move(merged);
}

void ApplyFilters(EngineState& st, Sprite& s, const ImageTag& t) {
  if (!t.hasBrightness && !t.hasRgb) return;
  if (!s.HasSurface()) return;
  if (s.surface.bitsPerPixel != 24) FatalError(st, "エラー", "フルカラー画像以外ではフィルタはかけられません");
  const int w = std::min(s.VisibleWidth(), s.surface.width);
  // 255 leaves a value as it is: 200 at 128 gives 100, at 510 it is held at 255. The product needs
  // long long because factors reach 1000000000.
  auto scale = [](uint8_t v, int f) { return static_cast<uint8_t>(std::min(255LL, static_cast<long long>(v) * f / 255)); };
  for (int y = 0; y < s.surface.height; ++y) {
    uint8_t* p = s.surface.Row(y);
    for (int x = 0; x < w; ++x, p += 3) {
      // Brightness goes first, and its cap makes the order matter: 200 with brightness 510 and red
      // 128 ends at 128, the other way round at 200.
      if (t.hasBrightness) {
        for (int c = 0; c < 3; ++c) p[c] = scale(p[c], t.brightness);
      }
      if (t.hasRgb) {
        p[0] = scale(p[0], t.filterBlue), p[1] = scale(p[1], t.filterGreen), p[2] = scale(p[2], t.filterRed);
      }
    }
  }
}

void BuildStringSprite(EngineState& st, Sprite& s, ImageTag& t) {
  // A variable number past the last one gives an empty text.
  if (t.stringVariable >= 0) {
    t.string.text = t.stringVariable < kVariableCount ? GetStrVar(st, t.stringVariable) : StrBuf();
  }
  s.additive = 1;
  s.transMode = TransMode::Alpha;
  // One cell per colour, overriding the tag layout; the cells do not advance by themselves.
  s.cellCount = static_cast<int>(t.string.colours.size());
  s.cell = 0;
  s.cellDelay = kNeverAdvance;
  s.loopMode = LoopMode::None;
  s.animStart = Now(st);
  if (st.graphics.textLayer.buildStringSprite) st.graphics.textLayer.buildStringSprite(st, s, t.string);
  s.additive = 1;
}

}  // namespace

void LoadSpriteImage(EngineState& st, Sprite& s, std::string_view tagText) {
  std::string_view tag = tagText.substr(0, std::min(tagText.size(), kMaxTagBytes));
  // The tag is compared after the cut, so tags alike in their first 511 bytes count as the same. A
  // failed load keeps its tag too, and asking again does not retry it.
  if (!s.tag.empty() && s.tag == tag) {
    s.cell = 0;
    return;
  }
  ClearSprite(s);
  s.tag.assign(tag);
  s.transMode = st.graphics.defaultTransMode;

  ImageTag t;
  switch (ParseImageTag(tag, t)) {
    case TagError::Syntax: FatalError(st, "タグエラー", "タグの指定がおかしいです。");
    case TagError::NoStringColour: FatalError(st, "エラー", "画像タグ:sの次は色指定#rrggbbです。");
    case TagError::None: break;
  }
  if (t.placeholder) {
    CreateBlank(s, 1, 1);
    s.transMode = TransMode::Leftup;
    return;
  }
  ApplyTagLayout(st, s, t);
  if (t.isString) {
    BuildStringSprite(st, s, t);
    return;
  }
  NoteFileLoaded(st, t.fileName);
  // Checked after ApplyTagLayout, which sets cellCount, and before any file is read.
  if (t.hasMask && s.cellCount > 1) {
    FatalError(st, "エラー", "画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。");
  }

  switch (ReadPicture(st, t.fileName, s.surface)) {
    case PictureResult::Decoded: break;
    case PictureResult::Silent: return;
    case PictureResult::Missing:
      // A file whose header does not match its contents counts as not found.
      s.surface = Surface{};
      MissingPicture(st, s, t.fileName);
      // A 2 x 2 blank goes on through mask and filters like a decoded picture.
      if (!s.HasSurface()) return;
      break;
  }
  if (t.hasMask) MergeMask(st, s, t);
  if (!s.HasSurface()) {
    if (!Quiet(st)) FatalError(st, "エラー", "ロード失敗!");
    return;
  }
  ApplyFilters(st, s, t);
  // The picture as it is kept counts against the decoded pictures' budget until it is freed.
  s.surface.lease = PictureLease(st.graphics.pictureBudget, static_cast<int64_t>(s.surface.pixels.size()));
}

void LoadSpriteImageQuiet(EngineState& st, Sprite& s, std::string_view tag) {
  // Restoring the earlier value, not false, keeps a caller's own quiet setting.
  const bool before = st.graphics.quietLoad;
  st.graphics.quietLoad = true;
  LoadSpriteImage(st, s, tag);
  st.graphics.quietLoad = before;
}

StrBuf JpegModeName(std::string_view tag) {
  StrBuf name(tag);
  const size_t dot = name.rfind('.');
  if (dot == StrBuf::npos) return name;
  size_t i = dot + 1;
  // i moves on only after a match, so bmp changes letter by letter to jpg, while BMP matches
  // nothing and stays.
  if (i < name.size() && name[i] == 'b') name[i++] = 'j';
  if (i < name.size() && name[i] == 'm') name[i++] = 'p';
  if (i < name.size() && name[i] == 'p') name[i] = 'g';
  return name;
}

void LoadSpriteImageJ(EngineState& st, Sprite& s, std::string_view tag) {
  LoadSpriteImage(st, s, tag);
  // With jpegMode on, Quiet holds, so a missing first file returns here without a message.
  if (!st.graphics.jpegMode || s.HasSurface()) return;
  const StrBuf retry = JpegModeName(tag);
  // If the name did not change, this call finds the tag already set and returns at once, and the
  // error follows.
  LoadSpriteImage(st, s, retry);
  if (!s.HasSurface()) FatalError(st, "ロードエラー(JPEGMODE)", retry);
}

}  // namespace talemill
