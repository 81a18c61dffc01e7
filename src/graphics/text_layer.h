#pragma once
// What the text engine offers graphics. Text sits above graphics (it draws into sprites and
// loads pictures through graphics), so graphics cannot include text: text registers these calls
// once at start-up (TextInit, through RegisterTextLayer) and graphics reaches the text window
// only through them. An engine without text (a unit test) leaves them empty, and every caller
// treats an empty call as "no text window".
#include <cstdint>
#include <string_view>
#include <vector>

namespace talemill {

struct EngineState;
struct Sprite;
struct StringSpriteRequest;
struct Surface;

struct TextLayerCalls {
  // Draws the text window into `target` over the inclusive rectangle (called only while the
  // window is part of the composition).
  void (*compose)(EngineState&, Surface& target, int left, int top, int right, int bottom) = nullptr;
  // Whether the window is part of the composition, and whether it lies below the sprites of
  // priority (`windowback`).
  bool (*composed)(EngineState&) = nullptr;
  bool (*atBack)(EngineState&) = nullptr;
  // Takes the text window down before a picture change.
  void (*erase)(EngineState&) = nullptr;
  // Builds the pixels of a `:s` string sprite (an Alpha strip, one cell per colour).
  void (*buildStringSprite)(EngineState&, Sprite&, const StringSpriteRequest&) = nullptr;
  // Skip mode is on or the skip key is held (effects shorten or cut themselves).
  bool (*skipping)(EngineState&) = nullptr;
  // The coverage (0 ... 255 a pixel, top row first) of `text` drawn with `face` in half-width
  // cells of halfWidth x height (a two-byte character takes two cells); `coverage` is resized to
  // (bytes of text x halfWidth) x height. Weight 700 and above draws bold.
  void (*textCoverage)(EngineState&, std::string_view face, std::string_view text, int halfWidth, int height,
                       int weight, std::vector<uint8_t>& coverage) = nullptr;
  // The text-window picture (`spreload -1` loads it again from its tag; `sp_rgb_gradation -1`
  // recolours it); null when the window has none.
  void (*reloadWindowImage)(EngineState&) = nullptr;
  Sprite* (*windowImage)(EngineState&) = nullptr;
  // The window's rectangle, inclusive (`sp_rgb_gradation -1` marks it dirty).
  void (*windowRect)(EngineState&, int& left, int& top, int& right, int& bottom) = nullptr;
};

// For text, once at start-up.
void RegisterTextLayer(EngineState& st, const TextLayerCalls& layer);
// For graphics: the text window goes down before a picture change (nothing without text).
void EraseTextWindow(EngineState& st);

}  // namespace talemill
