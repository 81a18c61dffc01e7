// The sprite-slot commands: lsp and its relatives, moves, visibility, cells and queries.
#include <algorithm>
#include <limits>

#include "core/engine_state.h"
#include "core/script_math.h"
#include "graphics/text_layer.h"
#include "core/fatal.h"
#include "core/hooks.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "graphics/loader.h"
#include "platform/platform.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

bool ValidSlot(int n) { return n >= 0 && n < kSpriteSlots; }
SpriteSlot& Slot(EngineState& st, int n) { return st.graphics.slots[static_cast<size_t>(n)]; }

void DirtyIfVisible(EngineState& st, int n) {
  // A hidden sprite has nothing on screen, so changing it needs no redraw.
  if (Slot(st, n).visible) DirtySprite(st, n);
}

// Numbers outside 0 ... 999 name no slot: the command reads its arguments and does nothing.
SpriteSlot* UsedSlot(EngineState& st, int n) {
  // An empty tag marks an unused slot, so even a number in range can give nullptr. Each caller
  // decides what that means: CmdMsp stops with an error, the others ignore it.
  if (!ValidSlot(n) || Slot(st, n).tag.empty()) return nullptr;
  return &Slot(st, n);
}

// A moved position, held inside the int range.
int Offset(int at, int by) { return ClampCoordinate(int64_t{at} + by); }

void ClearSlot(EngineState& st, int n) {
  // Marked before the release, while the sprite still has its extent. The position and the visible
  // flag are left as they were.
  DirtyIfVisible(st, n);
  Slot(st, n).tag.clear();
  ReleaseSurface(Slot(st, n).sprite);
}

}  // namespace

void CmdLsp(EngineState& st, const CommandDef& cmd) {
  EraseTextWindow(st);
  const int n = ReadNumber(st);
  ReadComma(st);
  const StrBuf tag = ReadString(st);
  int x = 0, y = 0;
  // A tag that starts with * is followed by no coordinates in the script. Reading them would put
  // the parser out of step, so the slot keeps the position it has.
  const bool layer = !tag.empty() && tag[0] == '*';
  if (!layer) {
    ReadComma(st);
    x = ReadCoordinate(st);
    ReadComma(st);
    y = ReadCoordinate(st);
  }
  // Kept apart from the value, because -1 is also a valid explicit alpha: without the argument,
  // the alpha left by the load stands.
  bool hasAlpha = false;
  int alpha = -1;
  if (NextIsComma(st)) {
    ReadComma(st);
    alpha = ReadNumber(st);
    hasAlpha = true;
  }
  if (!ValidSlot(n)) return;
  SpriteSlot& slot = Slot(st, n);
  // This marks the old picture under the old visible flag, and the call at the end marks the new
  // one under the new flag. Loading an invisible sprite over a visible one thus still clears the
  // old area.
  DirtyIfVisible(st, n);
  if (!layer) slot.x = x, slot.y = y;
  slot.tag = tag;
  LoadSpriteImageJ(st, slot.sprite, tag);
  slot.visible = cmd.arg == 0;
  // After the load, so that the script's value wins. -1 is kept as it is, while 300 becomes 255
  // and -5 becomes 0.
  if (hasAlpha) slot.sprite.alpha = alpha == -1 ? -1 : std::clamp(alpha, 0, 255);
  DirtyIfVisible(st, n);
}

void CmdCsp(EngineState& st, const CommandDef&) {
  EraseTextWindow(st);
  const int n = ReadNumber(st);
  if (n == -1) {
    for (int k = 0; k < kSpriteSlots; ++k) {
      if (Slot(st, k).tag.empty()) continue;
      ClearSlot(st, k);
      // Only the clear-all form parks the used slots at -1000; `csp n` leaves the position alone.
      Slot(st, k).x = Slot(st, k).y = -1000;
    }
  } else if (UsedSlot(st, n)) {
    ClearSlot(st, n);
  }
}

void CmdMsp(EngineState& st, const CommandDef& cmd) {
  EraseTextWindow(st);
  const bool absolute = cmd.arg == 1;
  const int n = ReadNumber(st);
  ReadComma(st);
  const int x = ReadCoordinate(st);
  ReadComma(st);
  const int y = ReadCoordinate(st);
  bool hasAlpha = false;
  int alpha = 0;
  if (NextIsComma(st)) {
    ReadComma(st);
    alpha = ReadNumber(st);
    hasAlpha = true;
  }
  SpriteSlot* slot = UsedSlot(st, n);
  // Moving an unused slot is fatal, not ignored. The lines below use the pointer unchecked, so
  // they rely on this call not returning.
  if (!slot) FatalErrorF(st, "エラー", "定義されていないスプライト%dを使おうとしました。", n);
  DirtyIfVisible(st, n);
  // With the slot at 100 and an argument of -30, msp gives 70 and amsp gives -30.
  slot->x = absolute ? x : Offset(slot->x, x);
  slot->y = absolute ? y : Offset(slot->y, y);
  if (hasAlpha) {
    int& a = slot->sprite.alpha;
    if (absolute) {
      a = std::clamp(alpha, 0, 255);
    } else {
      // -1 counts as fully opaque here: -1 moved by -55 gives 255 - 55 = 200. The sum is clamped,
      // so repeated fades stop at 0 or 255.
      a = std::clamp(SatAdd(a == -1 ? 255 : a, alpha), 0, 255);
    }
  }
  DirtyIfVisible(st, n);
}

void CmdVsp(EngineState& st, const CommandDef&) {
  EraseTextWindow(st);
  const int n = ReadNumber(st);
  ReadComma(st);
  const bool visible = ReadNumber(st) != 0;
  SpriteSlot* slot = UsedSlot(st, n);
  if (!slot || slot->visible == visible) return;
  slot->visible = visible;
  // Not DirtyIfVisible: the flag has already changed, and a sprite just hidden would be skipped
  // and stay on screen.
  DirtySprite(st, n);
}

void CmdCell(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  ReadComma(st);
  const int c = ReadNumber(st);
  if (!ValidSlot(n)) return;
  Sprite& s = Slot(st, n).sprite;
  // A negative cell number selects cell 0.
  s.cell = std::max(c, 0);
  // The animation clock restarts with the chosen cell; without a platform there is no clock and 0
  // is stored.
  s.animStart = st.platform ? static_cast<int64_t>(st.platform->NowMs()) : 0;
  DirtyIfVisible(st, n);
}

void CmdSphide(EngineState& st, const CommandDef&) {
  st.graphics.hideLow = ReadNumber(st);
  ReadComma(st);
  st.graphics.hideHigh = ReadNumber(st);
  AddDirtyScreen(st);
}

void CmdSpresume(EngineState& st, const CommandDef&) {
  // An inverted range: the low end lies above the high end, so no sprite number can fall between
  // them.
  st.graphics.hideLow = 9999, st.graphics.hideHigh = -9999;
  AddDirtyScreen(st);
}

void CmdAllsphide(EngineState& st, const CommandDef& cmd) {
  // The slots' own visible flags are untouched, so resuming brings back the same sprites as
  // before.
  st.graphics.allSpritesHidden = cmd.arg == 1;
  AddDirtyScreen(st);
}

void CmdGetspsize(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  ReadComma(st);
  const int w = ReadNumVarRef(st, "getspsizeの第ニ引数は数字変数です。", "構文エラー");
  ReadComma(st);
  const int h = ReadNumVarRef(st, "getspsizeの第三引数は数字変数です。", "構文エラー");
  // -1 means that the optional fourth variable was not given.
  int cells = -1;
  if (NextIsComma(st)) {
    ReadComma(st);
    cells = ReadNumVarRef(st, "getspsizeの第四引数は数字変数です。", "構文エラー");
  }
  // Checked only after all arguments are read. A number out of range leaves the variables
  // unchanged.
  if (!ValidSlot(n)) return;
  const Sprite& s = Slot(st, n).sprite;
  SetNumVar(st, w, s.VisibleWidth());
  SetNumVar(st, h, s.Height());
  if (cells >= 0) SetNumVar(st, cells, s.cellCount);
}

void CmdGetspmode(EngineState& st, const CommandDef&) {
  const int v = ReadNumVarRef(st, "getspmodeの第一引数は数字変数です。", "構文エラー");
  ReadComma(st);
  const int n = ReadNumber(st);
  // Reports the slot's own flag, which sphide and allsphide do not alter: a sprite hidden by them
  // can still give 1.
  if (ValidSlot(n)) SetNumVar(st, v, Slot(st, n).visible ? 1 : 0);
}

void CmdGetwindowsize(EngineState& st, const CommandDef&) {
  const int w = ReadNumVarRef(st, "getspsizeの第一引数は数字変数です。", "構文エラー");
  ReadComma(st);
  const int h = ReadNumVarRef(st, "getspsizeの第ニ引数は数字変数です。", "構文エラー");
  SetNumVar(st, w, st.ScreenWidth);
  SetNumVar(st, h, st.ScreenHeight);
}

void CmdSpreload(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  if (n == -1) {
    if (st.graphics.textLayer.reloadWindowImage) st.graphics.textLayer.reloadWindowImage(st);  // the text window's picture
    return;
  }
  SpriteSlot* slot = UsedSlot(st, n);
  if (!slot) return;
  // Only the sprite's own tag is cleared; the slot's tag still names the picture and is what the
  // reload uses.
  slot->sprite.tag.clear();
  LoadSpriteImageJ(st, slot->sprite, slot->tag);
}

}  // namespace talemill
