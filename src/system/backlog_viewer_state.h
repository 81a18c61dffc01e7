#pragma once
// The backlog viewer's look (part of SystemState): its text colour and its page buttons, drawn
// pictures or two of the game's sprites. Plain data.
#include <array>
#include <string>

#include "graphics/sprite.h"

namespace talemill {

struct BacklogViewerState {
  int colour = 0xFFFF40;  // `lookbackcolor`
  // Older page (lit, normal), newer page (lit, normal): `lookbackbutton`.
  std::array<std::string, 4> buttonTags = {"uoncur.bmp", "uoffcur.bmp", "doncur.bmp", "doffcur.bmp"};
  std::array<Sprite, 4> buttons;
  bool buttonsLoaded = false;
  bool spriteMode = false;  // `lookbacksp`: sprites are the buttons
  int olderSprite = -1, newerSprite = -1;
};

}  // namespace talemill
