// The extended-sprite commands: lsp2 and its relatives, moves, visibility and hiding them all.
#include <algorithm>
#include <limits>

#include "core/engine_state.h"
#include "graphics/text_layer.h"
#include "core/fatal.h"
#include "core/hooks.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "graphics/loader.h"
#include "script/readers.h"

namespace talemill {

namespace {

// The bits combine: an `arg` of 3 is both invisible and additive.
constexpr int kHidden = 1;    // `arg` bits of the lsp2 family
constexpr int kAdditive = 2;

bool ValidSlot(int n) { return n >= 0 && n < kSprite2Slots; }
Sprite2Slot& Slot(EngineState& st, int n) { return st.graphics.sprites2[static_cast<size_t>(n)]; }

void DirtyIfVisible(EngineState& st, int n) {
  if (Slot(st, n).visible) DirtySprite2(st, n);
}

// Numbers outside 0 ... 255 name no slot.
Sprite2Slot* UsedSlot(EngineState& st, int n) {
  if (!ValidSlot(n) || Slot(st, n).tag.empty()) return nullptr;
  return &Slot(st, n);
}

// A sum held inside the int range.
int Add(int at, int by) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{at} + by, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One subtraction of 360 at or above 360, one addition below 0.
int BringIntoTurn(int degrees) {
  // A rotation of 350 moved by 20 gives 370 and becomes 10; -30 becomes 330.
  if (degrees >= 360) degrees -= 360;
  if (degrees < 0) degrees += 360;
  return degrees;
}

struct Values {
  int v[5] = {0, 0, 0, 0, 0};  // centre x, centre y, scale x, scale y, rotation
  bool hasAlpha = false;
  int alpha = 0;
};

// Each value is led by its own comma, so the caller must stop right after the argument before
// them. The flag tells a missing alpha from a given 0.
Values ReadValues(EngineState& st) {
  Values out;
  for (int& v : out.v) {
    ReadComma(st);
    v = ReadNumber(st);
  }
  if (NextIsComma(st)) {
    ReadComma(st);
    out.alpha = ReadNumber(st);
    out.hasAlpha = true;
  }
  return out;
}

// The indexes follow the order in which ReadValues fills the array. The rotation is stored as
// read; CmdMsp2 brings it into one turn afterwards.
void Place(Sprite2Slot& slot, const Values& v) {
  slot.centreX = v.v[0], slot.centreY = v.v[1], slot.scaleX = v.v[2], slot.scaleY = v.v[3], slot.rotation = v.v[4];
}

void ClearSlot(EngineState& st, int n) {
  // Has to come before the release, while the sprite still has the extent it was drawn with.
  DirtyIfVisible(st, n);
  Slot(st, n).tag.clear();
  ReleaseSurface(Slot(st, n).sprite);
}

}  // namespace

void CmdLsp2(EngineState& st, const CommandDef& cmd) {
  EraseTextWindow(st);
  const int n = ReadNumber(st);
  ReadComma(st);
  const StrBuf tag = ReadString(st);
  const Values v = ReadValues(st);
  if (!ValidSlot(n)) return;
  Sprite2Slot& slot = Slot(st, n);
  // Marks the area under the old placement and flag. Everything that decides the new area is set
  // before the second mark at the end.
  DirtyIfVisible(st, n);
  Place(slot, v);
  slot.tag = tag;
  slot.add = (cmd.arg & kAdditive) != 0;
  LoadSpriteImageJ(st, slot.sprite, tag);
  // Set after the load, so a missing alpha always means opaque. Unlike in lsp, -1 has no special
  // meaning here and is clamped to 0.
  slot.sprite.alpha = v.hasAlpha ? std::clamp(v.alpha, 0, 255) : 255;
  slot.visible = (cmd.arg & kHidden) == 0;
  DirtyIfVisible(st, n);
}

void CmdCsp2(EngineState& st, const CommandDef&) {
  EraseTextWindow(st);
  const int n = ReadNumber(st);
  if (n == -1) {
    for (int k = 0; k < kSprite2Slots; ++k) {
      if (Slot(st, k).tag.empty()) continue;
      ClearSlot(st, k);
      // The used slots are parked at -1000 only when all are cleared; a single csp2 keeps the
      // centre.
      Slot(st, k).centreX = Slot(st, k).centreY = -1000;
    }
  } else if (UsedSlot(st, n)) {
    ClearSlot(st, n);
  }
}

void CmdMsp2(EngineState& st, const CommandDef& cmd) {
  EraseTextWindow(st);
  const bool absolute = cmd.arg == 1;
  const int n = ReadNumber(st);
  const Values v = ReadValues(st);
  Sprite2Slot* slot = UsedSlot(st, n);
  // All arguments are read by now. An unused slot is fatal, and the code below dereferences the
  // pointer on the strength of that.
  if (!slot) FatalErrorF(st, "エラー", "定義されていないスプライト２%dを使おうとしました。", n);
  DirtyIfVisible(st, n);
  if (absolute) {
    Place(*slot, v);
  } else {
    // The relative form adds to all five values, scales included: a scale of 100 moved by 50
    // becomes 150, not half as much again.
    slot->centreX = Add(slot->centreX, v.v[0]);
    slot->centreY = Add(slot->centreY, v.v[1]);
    slot->scaleX = Add(slot->scaleX, v.v[2]);
    slot->scaleY = Add(slot->scaleY, v.v[3]);
    slot->rotation = Add(slot->rotation, v.v[4]);
  }
  // Applies to both forms, since an absolute rotation may also lie outside one turn.
  slot->rotation = BringIntoTurn(slot->rotation);
  if (v.hasAlpha) {
    int& a = slot->sprite.alpha;
    // A stored -1 counts as 255 before the change is added. From 200, a change of 100 gives 300
    // and is held at 255.
    a = absolute ? std::clamp(v.alpha, 0, 255) : std::clamp(Add(a == -1 ? 255 : a, v.alpha), 0, 255);
  }
  DirtyIfVisible(st, n);
}

void CmdVsp2(EngineState& st, const CommandDef&) {
  EraseTextWindow(st);
  const int n = ReadNumber(st);
  ReadComma(st);
  const bool visible = ReadNumber(st) != 0;
  Sprite2Slot* slot = UsedSlot(st, n);
  if (!slot || slot->visible == visible) return;
  slot->visible = visible;
  // Marked without looking at the flag, which is already the new one; a sprite just hidden must be
  // redrawn away too.
  DirtySprite2(st, n);
}

void CmdAllsp2hide(EngineState& st, const CommandDef& cmd) {
  // A switch over the whole layer: the flags of the single slots stay, so they apply again after
  // resuming.
  st.graphics.allSprites2Hidden = cmd.arg == 1;
  AddDirtyScreen(st);
}

}  // namespace talemill
