// strsp, logsp, logsp2 and their invisible forms: sprites built from text by the text layer.
#include <algorithm>
#include <limits>

#include "core/engine_state.h"
#include "core/script_math.h"
#include "graphics/text_layer.h"
#include "core/hooks.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "platform/platform.h"
#include "script/readers.h"

namespace talemill {

namespace {

// The forms differ in which argument groups CmdTextSprite reads. An `arg` of 10 is 8 + 2, an
// invisible logsp2.
enum TextSpriteForm { kStrsp = 0, kLogsp = 1, kLogsp2 = 2 };
constexpr int kInvisible = 8;  // added to the form in the table's `arg`

// The optional ",#rrggbb" items after the arguments; white when there are none.
std::vector<uint32_t> ReadCellColours(EngineState& st) {
  std::vector<uint32_t> colours;
  while (NextIsComma(st)) {
    ReadComma(st);
    colours.push_back(static_cast<uint32_t>(ReadColour(st, "", "構文エラー")));
  }
  if (colours.empty()) colours.push_back(0xFFFFFF);
  // Cut only after the loop, so that surplus colours are still consumed from the script: 13 items
  // are read and 11 kept.
  if (colours.size() > 11) colours.resize(11);
  return colours;
}

int SumInRange(int a, int b) { return ClampCoordinate(int64_t{a} + b); }

}  // namespace

void CmdTextSprite(EngineState& st, const CommandDef& cmd) {
  EraseTextWindow(st);
  const int form = cmd.arg % kInvisible;
  const int n = ReadNumber(st);
  ReadComma(st);
  StringSpriteRequest req;
  req.text = ReadString(st);
  ReadComma(st);
  const int x = ReadCoordinate(st);
  ReadComma(st);
  const int y = ReadCoordinate(st);
  TextSpriteLayout& layout = req.layout;
  layout.on = true;
  // The groups must be read in the script's order: grid, steps, look. strsp has all three, logsp2
  // only the steps, logsp none; the `has` flags tell the text layer which ones were given.
  if (form == kStrsp) {
    layout.hasGrid = true;
    ReadComma(st);
    layout.columns = ReadCoordinate(st);
    ReadComma(st);
    layout.rows = ReadCoordinate(st);
  }
  if (form != kLogsp) {
    layout.hasSteps = true;
    ReadComma(st);
    layout.glyphWidth = ReadCoordinate(st);
    ReadComma(st);
    layout.glyphHeight = ReadCoordinate(st);
    ReadComma(st);
    // The step runs from one glyph's start to the next: width 24 and pitch 2 give 26, and a
    // negative pitch packs the glyphs closer.
    layout.xStep = SumInRange(layout.glyphWidth, ReadCoordinate(st));  // glyph width + pitch x
    ReadComma(st);
    layout.yStep = SumInRange(layout.glyphHeight, ReadCoordinate(st));
  }
  if (form == kStrsp) {
    layout.hasLook = true;
    ReadComma(st);
    layout.bold = ReadNumber(st) != 0;
    ReadComma(st);
    layout.shadow = ReadNumber(st) != 0;
  }
  req.colours = ReadCellColours(st);
  // Checked after the last argument, so a bad number leaves the script in step and every slot
  // untouched.
  if (n < 0 || n >= kSpriteSlots) return;

  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  if (slot.visible) DirtySprite(st, n);
  slot.x = x, slot.y = y;
  // A fixed, non-empty tag: it makes the slot count as used, so that msp, vsp and csp accept it.
  slot.tag = "bklg";
  Sprite& s = slot.sprite;
  ClearSprite(s);
  s.transMode = TransMode::Alpha;
  s.additive = 1;
  // One cell for each colour, so the cell command switches the text's colour.
  s.cellCount = static_cast<int>(req.colours.size());
  if (st.graphics.textLayer.buildStringSprite) st.graphics.textLayer.buildStringSprite(st, s, req);
  // Set before and again after the build, so both values hold whatever the builder leaves in the
  // sprite.
  s.additive = 1;  // the text layer stores colour x coverage
  s.transMode = TransMode::Alpha;
  s.alpha = 255;
  // Together with the next two lines this holds the sprite on cell 0: it does not animate by
  // itself, and its colour changes only when a cell is chosen.
  s.cellDelay = kNeverAdvance;
  s.loopMode = LoopMode::None;
  s.cell = 0;
  s.animStart = st.platform ? static_cast<int64_t>(st.platform->NowMs()) : 0;
  // Set after the old area was marked by the old flag; the line below then marks the new area only
  // for the visible forms.
  slot.visible = cmd.arg < kInvisible;
  if (slot.visible) DirtySprite(st, n);
}

}  // namespace talemill
