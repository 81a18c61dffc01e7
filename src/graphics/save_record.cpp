/*
 * Turns the live picture state into a plain record for a save file and rebuilds the screen from
 * such a record. Pictures are kept by tag, not by pixels, so a load runs each tag through the
 * sprite loader again and then puts cell, alpha and position back. The exception is the "*bgcpy"
 * background, whose pixels travel separately as a BMP file. Restoring needs the surfaces to exist
 * already; it fills the background, characters, sprites and settings first and composes the whole
 * screen only at the end.
 */
#include "graphics/save_record.h"

#include <algorithm>

#include "core/engine_state.h"
#include "graphics/blend.h"
#include "graphics/bmp.h"
#include "graphics/compose.h"
#include "graphics/effects.h"
#include "graphics/loader.h"
#include "graphics/tool_files.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace talemill {

namespace {

// A text sprite is built from text that the save does not keep: it is saved as nothing.
constexpr const char* kTextSpriteTag = "bklg";

// Characters and sprite slots share this form; `visible` stays 0 here and the sprite loop sets it
// afterwards. An empty tag makes the load clear the slot.
PlacedPicture Placed(const StrBuf& tag, int x, int y, const Sprite& s) {
  PlacedPicture p;
  p.tag = tag == kTextSpriteTag ? std::string() : std::string(tag);
  p.x = x, p.y = y;
  p.cell = s.cell;
  p.alpha = s.alpha;
  return p;
}

// Skips the leading '#' and reads up to six digits, so "#ff8000" gives 0xFF8000. A character that
// is no hex digit counts as 0, and a shorter name fills the low end: "#ff" gives 0x0000FF, pure
// blue.
int ParseHexColour(const std::string& name) {
  int rgb = 0;
  for (size_t i = 1; i < 7 && i < name.size(); ++i) {
    const char c = name[i];
    // Setting bit 0x20 folds 'A' to 'F' onto the lower-case letters.
    const int d = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : 0;
    rgb = rgb * 16 + d;
  }
  return rgb;
}

// Starts from a black surface of screen size, so an empty name or an unreadable screenshot still
// leaves a usable background.
void RebuildBackground(EngineState& st, const std::string& name, const std::string& screenshot) {
  GraphicsState& g = st.graphics;
  CreateBlank(g.background, st.ScreenWidth, st.ScreenHeight);
  g.backgroundName = name;
  if (name == "black" || name == "white") {
    FillSurface(g.background.surface, name == "white" ? 0xFFFFFF : 0);
  } else if (!name.empty() && name[0] == '#') {
    FillSurface(g.background.surface, static_cast<uint32_t>(ParseHexColour(name)));
  } else if (name == "*bgcpy") {
    // The slot's screenshot, read as the BMP file it is; a missing or damaged one leaves black.
    std::string bytes;
    Surface copy;
    if (!screenshot.empty() && platform::ReadWholeFile(screenshot, bytes) && DecodeBmp(bytes, copy)) {
      // The background is a 24-bit surface, so an 8-bit screenshot has to pass through its palette
      // before the copy.
      CopyRect(To24(copy), g.background.surface, WholeScreen(st));
    }
    g.background.transMode = TransMode::Copy;
  } else if (!name.empty()) {
    LoadSpriteImageJ(st, g.background, name);
    g.background.transMode = TransMode::Copy;
    // A picture of another size than the screen is centred on black, as `bg` does.
    Sprite& bg = g.background;
    if (bg.HasSurface() && (bg.VisibleWidth() != st.ScreenWidth || bg.Height() != st.ScreenHeight)) {
      FillSurface(g.work.surface, 0);
      // The picture is drawn into the work surface first because CreateBlank below releases the
      // pixels it is drawn from. On a screen 640 wide, a picture 400 wide starts at x = 320 - 200
      // = 120.
      DrawSprite(st, bg, g.work.surface, nullptr, st.ScreenWidth / 2 - bg.VisibleWidth() / 2,
                 st.ScreenHeight / 2 - bg.Height() / 2);
      CreateBlank(bg, st.ScreenWidth, st.ScreenHeight);
      CopyRect(g.work.surface, bg.surface, WholeScreen(st));
    }
  }
}

// Fills one slot from its record; position and visibility are left to the caller. With an empty
// tag the slot loses its picture, and the saved cell and alpha are not applied.
void Reload(EngineState& st, StrBuf& tag, Sprite& s, const PlacedPicture& p) {
  // A "*n" tag is reloaded too: the slot shows its layer plug-in again.
  if (p.tag.empty()) {
    tag.clear();
    ReleaseSurface(s);
    return;
  }
  tag = p.tag;
  LoadSpriteImageJ(st, s, p.tag);
  // Clamped after loading, since the cell count comes from the picture: cell 7 of a 4-cell strip
  // becomes 3. The inner max keeps the upper bound from falling below 0, which std::clamp does not
  // allow.
  s.cell = std::clamp(p.cell, 0, std::max(0, s.cellCount - 1));
  // -1 means drawing without the alpha path, so it must not be clamped to 0, which is a strength
  // of its own.
  s.alpha = p.alpha == -1 ? -1 : std::clamp(p.alpha, 0, 255);
  // The current cell's time starts anew at the load, as a platform time from the saving run would
  // mean nothing here.
  s.animStart = st.platform ? static_cast<int64_t>(st.platform->NowMs()) : 0;
}

}  // namespace

// Only reads the state. Flags become 0 or 1 and colours become int, so the record holds nothing
// but numbers and strings.
GraphicsSaveRecord GraphicsForSave(const EngineState& st) {
  const GraphicsState& g = st.graphics;
  GraphicsSaveRecord r;
  r.background = g.backgroundName;
  for (size_t p = 0; p < 3; ++p) {
    const Character& c = g.characters[p];
    r.characters[p] = Placed(c.tag, c.x, c.y, c.sprite);
  }
  r.sprites.resize(kSpriteSlots);
  for (size_t n = 0; n < kSpriteSlots; ++n) {
    const SpriteSlot& s = g.slots[n];
    r.sprites[n] = Placed(s.tag, s.x, s.y, s.sprite);
    r.sprites[n].visible = s.visible ? 1 : 0;
  }
  r.monocroOn = g.monocroOn ? 1 : 0;
  r.monocroBlue = g.monocroBlue, r.monocroGreen = g.monocroGreen, r.monocroRed = g.monocroRed;
  r.negaMode = g.negaMode;
  r.windowEffectType = g.windowEffect.type;
  r.windowEffectDuration = g.windowEffect.duration;
  r.windowEffectImage = g.windowEffect.image;
  r.allSpritesHidden = g.allSpritesHidden ? 1 : 0;
  r.effectSpeed = g.effectSpeed;
  for (const Bar& b : g.bars) {
    // The value goes first here, unlike in Bar itself; the restore has to undo this order.
    r.bars.push_back({b.value, b.x, b.y, b.width, b.height, b.maximum, static_cast<int>(b.colour)});
  }
  for (const NumberDisplay& d : g.numbers) {
    r.numbers.push_back({d.value, d.x, d.y, d.digitWidth, d.digitHeight, static_cast<int>(d.colour)});
  }
  for (const Sprite2Slot& s : g.sprites2) {
    GraphicsSaveRecord::Extended e;
    e.tag = s.tag == kTextSpriteTag ? std::string() : std::string(s.tag);
    e.values = {s.centreX, s.centreY, s.scaleX, s.scaleY, s.rotation, s.visible ? 1 : 0, s.sprite.alpha, s.add ? 1 : 0};
    r.sprites2.push_back(e);
  }
  r.allSprites2Hidden = g.allSprites2Hidden ? 1 : 0;
  return r;
}

// The name "*bgcpy" cannot be loaded again like a picture tag, so the pixels themselves have to be
// saved.
std::string BackgroundCopyForSave(const EngineState& st) {
  const GraphicsState& g = st.graphics;
  if (g.backgroundName != "*bgcpy" || !g.background.HasSurface()) return std::string();
  return EncodeBmp(g.background.surface);
}

void RestoreGraphicsFromSave(EngineState& st, const GraphicsSaveRecord& r, const std::string& screenshot) {
  GraphicsState& g = st.graphics;
  // Without surfaces there is nothing to draw into, and the whole state stays as it was.
  if (!g.surfacesReady) return;
  RebuildBackground(st, r.background, screenshot);
  for (size_t p = 0; p < 3; ++p) {
    Character& c = g.characters[p];
    Reload(st, c.tag, c.sprite, r.characters[p]);
    c.x = r.characters[p].x, c.y = r.characters[p].y;
  }
  // Bounded by the record as well as by the slots: slots beyond the end of a shorter record keep
  // what they hold.
  for (size_t n = 0; n < kSpriteSlots && n < r.sprites.size(); ++n) {
    SpriteSlot& s = g.slots[n];
    Reload(st, s.tag, s.sprite, r.sprites[n]);
    s.x = r.sprites[n].x, s.y = r.sprites[n].y;
    s.visible = r.sprites[n].visible != 0;
  }
  g.monocroOn = r.monocroOn != 0;
  // Numbers from a save are brought back into range before use, here 0 to 255 for the filter's
  // colour parts and 0 to 2 for the effect speed.
  g.monocroBlue = std::clamp(r.monocroBlue, 0, 255);
  g.monocroGreen = std::clamp(r.monocroGreen, 0, 255);
  g.monocroRed = std::clamp(r.monocroRed, 0, 255);
  g.negaMode = r.negaMode;
  g.windowEffect.type = r.windowEffectType;
  g.windowEffect.duration = r.windowEffectDuration;
  g.windowEffect.image = r.windowEffectImage;
  g.allSpritesHidden = r.allSpritesHidden != 0;
  g.effectSpeed = std::clamp(r.effectSpeed, 0, 2);
  for (size_t n = 0; n < g.bars.size() && n < r.bars.size(); ++n) {
    const auto& v = r.bars[n];
    // The value moves from the front of the record to fifth place. The mask keeps the low 24 bits
    // of the colour, so a stored -1 becomes 0xFFFFFF.
    g.bars[n] = Bar{v[1], v[2], v[3], v[4], v[0], v[5], static_cast<uint32_t>(v[6]) & 0xFFFFFF};
  }
  for (size_t n = 0; n < g.numbers.size() && n < r.numbers.size(); ++n) {
    const auto& v = r.numbers[n];
    g.numbers[n] = NumberDisplay{v[1], v[2], v[3], v[4], v[0], static_cast<uint32_t>(v[5]) & 0xFFFFFF};
  }
  for (size_t n = 0; n < g.sprites2.size() && n < r.sprites2.size(); ++n) {
    Sprite2Slot& s = g.sprites2[n];
    const GraphicsSaveRecord::Extended& e = r.sprites2[n];
    // Placement is set before the tag is looked at, so a slot without a picture gets it back too.
    s.centreX = e.values[0], s.centreY = e.values[1], s.scaleX = e.values[2], s.scaleY = e.values[3];
    s.rotation = e.values[4], s.visible = e.values[5] != 0, s.add = e.values[7] != 0;
    if (e.tag.empty()) {
      s.tag.clear();
      ReleaseSurface(s.sprite);
      continue;
    }
    s.tag = e.tag;
    LoadSpriteImageJ(st, s.sprite, e.tag);
    // The saved alpha is not kept: an extended sprite comes back whole, on its first cell.
    s.sprite.alpha = 255;
    s.sprite.cell = 0;
  }
  g.allSprites2Hidden = r.allSprites2Hidden != 0;
  AddDirtyScreen(st);
  const Rect whole = WholeScreen(st);
  // Composing has to follow all the reloading and settings above, and the effect after it brings
  // the result to the screen.
  Compose(st, &whole);
  RunEffect(st, 1, 0, {}, &whole);
  // The whole screen has just been shown, so the area marked dirty above is dropped.
  g.dirty = Rect{};
}

}  // namespace talemill
