#pragma once
// What a wait on a sprite's animation may ask of a sprite slot and do to it.
#include "graphics/sprite.h"

namespace talemill {

struct EngineState;

struct SpriteAnimation {
  bool running = false;  // a visible, loaded slot with several cells that step by themselves
  int cell = 0;
  int cellCount = 1;
  int delay = 0;  // of the current cell
  LoopMode loopMode = LoopMode::Wrap;
};

// Sprite slot n (0 ... 999; any other number reads as not running).
SpriteAnimation SpriteAnimationOf(const EngineState& st, int n);
// Holds the animation on its current cell (it steps no more until released); releasing lets
// it step at the next tick.
void HoldSpriteAnimation(EngineState& st, int n);
void ReleaseSpriteAnimation(EngineState& st, int n);

}  // namespace talemill
