/*
 * Lets a wait read, freeze and resume a slot's cell animation by swapping its delay for a very
 * long one and back.
 */
#include "graphics/sprite_animation.h"

#include "core/engine_state.h"

namespace talemill {

namespace {

constexpr int kHoldDelay = 99999;  // longer than any hold lasts

bool ValidSlot(int n) { return n >= 0 && n < kSpriteSlots; }

int CurrentDelay(const Sprite& s) {
  if (s.cellDelay != kDelayList) return s.cellDelay;
  const auto i = static_cast<size_t>(s.cell);
  // A cell past the end of the list has delay 0.
  return i < s.cellDelays.size() ? s.cellDelays[i] : 0;
}

}  // namespace

SpriteAnimation SpriteAnimationOf(const EngineState& st, int n) {
  SpriteAnimation a;
  if (!ValidSlot(n)) return a;
  const SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  const Sprite& s = slot.sprite;
  a.cell = s.cell;
  a.cellCount = s.cellCount;
  a.delay = CurrentDelay(s);
  a.loopMode = s.loopMode;
  // A held slot still counts as running, because the hold delay differs from kNeverAdvance.
  a.running = !slot.tag.empty() && slot.visible && s.HasSurface() && s.cellCount > 1 &&
              s.cellDelay != kNeverAdvance && st.graphics.surfacesReady;
  return a;
}

void HoldSpriteAnimation(EngineState& st, int n) {
  if (!ValidSlot(n)) return;
  Sprite& s = st.graphics.slots[static_cast<size_t>(n)].sprite;
  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  slot.heldDelay = s.cellDelay;
  s.cellDelay = kHoldDelay;
}

void ReleaseSpriteAnimation(EngineState& st, int n) {
  if (!ValidSlot(n)) return;
  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  // Restored only if the hold value is still there, so a delay set during the hold, such as by a
  // newly loaded picture, is kept.
  if (slot.sprite.cellDelay == kHoldDelay) slot.sprite.cellDelay = slot.heldDelay;
  slot.sprite.animStart = 0;  // the next tick steps at once
}

}  // namespace talemill
