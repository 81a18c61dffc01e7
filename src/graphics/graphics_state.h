#pragma once
// The graphics subsystem's record of EngineState: the layers, the off-screen surfaces, the
// dirty region, the colour filters, the effect settings and the loading switches.
// Plain data; include only core headers here (and graphics/sprite.h, which is plain data too).
#include <array>
#include <string>
#include <string_view>

#include "core/strbuf.h"
#include "graphics/plugin_layer.h"
#include "graphics/sprite.h"
#include "graphics/text_layer.h"

namespace talemill {

constexpr int kSpriteSlots = 1000;
constexpr int kEffectSlots = 256;
constexpr int kSprite2Slots = 256;
constexpr int kOverlaySlots = 100;  // bars, and number displays

// Inclusive pixel rectangle.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

struct SpriteSlot {
  StrBuf tag;  // empty = free; "*n" = a layer plug-in slot
  bool visible = false;
  int x = 0, y = 0;
  Sprite sprite;
  int heldDelay = 0;  // the cell delay a hold (spwait) put aside
};

// An extended sprite: placed by its centre, scaled per axis, turned, optionally added.
struct Sprite2Slot {
  int centreX = 0, centreY = 0;
  int scaleX = 100, scaleY = 100;  // percent
  int rotation = 0;                // degrees, counter-clockwise on the screen
  StrBuf tag;                      // empty = free
  bool visible = false;
  bool add = false;                // drawn by adding instead of blending
  Sprite sprite;
};

// A bar (`bar`): a rectangle filled to value / maximum of its width. x -1 = none.
struct Bar {
  int x = -1, y = 0, width = 0, height = 0, value = 0, maximum = 0;
  uint32_t colour = 0;
};

// A number display (`prnum`): three digits in a field of 3 digit widths. x -1 = none.
struct NumberDisplay {
  int x = -1, y = 0, digitWidth = 0, digitHeight = 0, value = 0;
  uint32_t colour = 0;
};

struct Character {
  StrBuf tag;
  int x = 0, y = 0;
  Sprite sprite;
};

struct EffectSlot {
  int type = -1;  // -1 = never set
  int duration = 0;
  StrBuf image;
};

// Slot 0 shows nothing, slot 1 shows at once; the others wait for `effect`.
inline std::array<EffectSlot, kEffectSlots> DefaultEffectSlots() {
  std::array<EffectSlot, kEffectSlots> slots{};
  slots[0].type = 0;
  slots[1].type = 1;
  return slots;
}

// Plug-ins: has the image plug-in `dll` read a picture from the file `source` (a host path) or,
// `fromMemory`, from the bytes `source`; false when it cannot. Registered by the plug-in host.
using ImagePluginReadFn = bool (*)(EngineState&, std::string_view dll, std::string_view source, bool fromMemory,
                                   Surface& out);

struct GraphicsState {
  TextLayerCalls textLayer;  // what text registered (graphics/text_layer.h)
  ImagePluginReadFn imagePluginRead = nullptr;  // RegisterImagePluginReader (picture_source.h)
  PluginGraphicsCalls pluginCalls;  // what the plug-ins registered (graphics/plugin_layer.h)
  // Off-screen surfaces, ScreenWidth x ScreenHeight once created.
  Sprite composition;
  Sprite screen;
  Sprite work;
  Sprite background;
  bool surfacesReady = false;
  // Shared with the leases of the decoded pictures, wherever they are kept.
  std::shared_ptr<PictureBudget> pictureBudget = std::make_shared<PictureBudget>();

  std::array<SpriteSlot, kSpriteSlots> slots;
  std::array<Character, 3> characters;  // l, c, r
  std::array<Sprite2Slot, kSprite2Slots> sprites2;
  bool allSprites2Hidden = false;
  std::array<Bar, kOverlaySlots> bars;
  std::array<NumberDisplay, kOverlaySlots> numbers;
  Sprite screenshot;  // `getscreenshot`; no surface until then
  // `mode_saya`: while the system menu takes the text window down (`menuTakesWindowDown`),
  // sprites 0-9 and the bars and numbers are left out of the composition.
  bool modeSaya = false;
  bool menuTakesWindowDown = false;
  int humanz = 499;
  StrBuf humanOrder;
  int bgaliaX = -1, bgaliaY = 0, bgaliaWidth = 0, bgaliaHeight = 0;
  int hideLow = 9999, hideHigh = -9999;
  bool allSpritesHidden = false;
  bool charactersStay = false;  // `noteraseman`: characters composed while sprites are hidden
  bool monocroOn = false;
  int monocroRed = 0, monocroGreen = 0, monocroBlue = 0;
  int negaMode = 0;
  Rect dirty;  // all zero = nothing pending

  StrBuf backgroundName = "black";
  std::array<int, 3> characterCentre{-1, -1, -1};  // -1: ScreenWidth/4, /2, *3/4
  int characterBaseLine = -1;                      // -1: ScreenHeight

  // Loading.
  TransMode defaultTransMode = TransMode::Leftup;
  bool jpegMode = false;
  bool blankOnMissing = false;  // the engine's own loads: a missing picture is 2 x 2 black
  bool quietLoad = false;       // the engine's own loads: a missing picture is no picture

  // Effects.
  std::array<EffectSlot, kEffectSlots> effects = DefaultEffectSlots();
  EffectSlot windowEffect{1, 0, {}};
  int effectSpeed = 0;  // 0 normal, 1 fast, 2 instant
  bool effectCut = false;
  int effectBlank = 30;
  uint32_t quakeSeed = 1;  // the shaking's own pseudo-random sequence
};

}  // namespace talemill
