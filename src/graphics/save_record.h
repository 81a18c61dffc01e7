#pragma once
// What a save file keeps of the pictures (background, standing characters, sprite slots,
// colour filters, window effect) and how a load rebuilds the screen from it.
#include <array>
#include <string>
#include <vector>

namespace talemill {

struct EngineState;

struct PlacedPicture {
  std::string tag;  // empty: nothing there
  int x = 0, y = 0;
  int visible = 0;  // sprites only
  int cell = 0;
  int alpha = -1;
};

struct GraphicsSaveRecord {
  std::string background = "black";  // an image tag, "#rrggbb", "black", "white" or "*bgcpy"
  std::array<PlacedPicture, 3> characters;
  std::vector<PlacedPicture> sprites;  // 1000 slots
  int monocroOn = 0, monocroBlue = 0, monocroGreen = 0, monocroRed = 0;
  int negaMode = 0;
  int windowEffectType = 1, windowEffectDuration = 0;
  std::string windowEffectImage;
  int allSpritesHidden = 0;
  int effectSpeed = 0;
  // `bar`: value, x, y, width, height, maximum, colour; `prnum`: value, x, y, digit width, digit
  // height, colour (x -1: none), in the order the commands take them.
  std::vector<std::array<int, 7>> bars;
  std::vector<std::array<int, 6>> numbers;
  // `lsp2`: the picture, centre x and y, scale x and y, rotation, visible, alpha, additive.
  struct Extended {
    std::string tag;
    std::array<int, 8> values{};
  };
  std::vector<Extended> sprites2;
  int allSprites2Hidden = 0;
};

GraphicsSaveRecord GraphicsForSave(const EngineState& st);
// A load: the background surface made again and filled or loaded, the characters and sprites
// loaded with their cells and alpha, the filters and effect settings back; the whole screen
// is composed and shown at once. `screenshot` is the host path of the slot's background copy
// (used when the background is "*bgcpy").
void RestoreGraphicsFromSave(EngineState& st, const GraphicsSaveRecord& r, const std::string& screenshot);
// The background surface as a BMP file (the slot's screenshot) while the background is the
// copy of `bgcpy`; empty for any other background.
std::string BackgroundCopyForSave(const EngineState& st);

}  // namespace talemill
