// Bars and number displays, and the define-block switches of the layers that text games use
// (`underline`, `noteraseman`, `mode_saya`).
#include <limits>

#include "core/engine_state.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "graphics/graphics.h"
#include "graphics/overlays.h"
#include "script/readers.h"

namespace talemill {

namespace {

bool ValidSlot(int n) { return n >= 0 && n < kOverlaySlots; }

// Callers add in 64 bits and the sum is cut to the int range here: x 2147483647 plus width 10
// gives 2147483647 instead of overflowing.
int Edge(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void DirtyBar(EngineState& st, const Bar& b) {
  // An x of -1 is the mark of an unused slot, which covers no area.
  if (b.x != -1) AddDirty(st, b.x, b.y, Edge(int64_t{b.x} + b.width), Edge(int64_t{b.y} + b.height));
}

void DirtyNumber(EngineState& st, const NumberDisplay& n) {
  // The display is three digits wide: x 100 with digits 12 wide reaches to 136.
  if (n.x != -1) AddDirty(st, n.x, n.y, Edge(int64_t{n.x} + 3 * int64_t{n.digitWidth}), Edge(int64_t{n.y} + n.digitHeight));
}

// The next number after a comma.
int Next(EngineState& st) {
  ReadComma(st);
  return ReadNumber(st);
}

}  // namespace

void CmdBar(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  // Filled as a local first: every argument is read before the slot number is checked, so a bad
  // number still leaves the script past the whole command.
  Bar b;
  b.value = Next(st);
  b.x = Next(st);
  b.y = Next(st);
  b.width = Next(st);
  b.height = Next(st);
  b.maximum = Next(st);
  ReadComma(st);
  b.colour = static_cast<uint32_t>(ReadColour(st, "", "構文エラー"));
  if (!ValidSlot(n)) return;
  Bar& slot = st.graphics.bars[static_cast<size_t>(n)];
  // The old bar's area must be marked before the slot is overwritten, the new one's after;
  // otherwise remains of a moved or shrunk bar would stay on screen.
  DirtyBar(st, slot);
  slot = b;
  DirtyBar(st, slot);
}

void CmdPrnum(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  NumberDisplay d;
  d.value = Next(st);
  d.x = Next(st);
  d.y = Next(st);
  d.digitWidth = Next(st);
  d.digitHeight = Next(st);
  ReadComma(st);
  d.colour = static_cast<uint32_t>(ReadColour(st, "", "構文エラー"));
  if (!ValidSlot(n)) return;
  NumberDisplay& slot = st.graphics.numbers[static_cast<size_t>(n)];
  // Same order as in CmdBar: old area, replacement, new area.
  DirtyNumber(st, slot);
  slot = d;
  DirtyNumber(st, slot);
}

// barclear and prnumclear: `arg` 0 bars, 1 numbers. They vanish at the next composition of their area.
void CmdOverlayClear(EngineState& st, const CommandDef& cmd) {
  if (cmd.arg == 0) {
    // Only x changes, to the value that DirtyBar and DirtyNumber take for unused; the other fields
    // stay until the slot is defined again.
    for (Bar& b : st.graphics.bars) b.x = -1;
  } else {
    for (NumberDisplay& n : st.graphics.numbers) n.x = -1;
  }
}

void CmdUnderline(EngineState& st, const CommandDef&) { SetCharacterBaseLine(st, ReadNumber(st)); }
void CmdNoteraseman(EngineState& st, const CommandDef&) { SetCharactersStay(st); }
void CmdModeSaya(EngineState& st, const CommandDef&) { st.graphics.modeSaya = true; }

}  // namespace talemill
