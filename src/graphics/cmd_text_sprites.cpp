// strsp, logsp, logsp2 and their invisible forms: sprites built from text by the text layer.
#include <algorithm>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "platform/platform.h"
#include "script/readers.h"

namespace talemill {

namespace {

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
  if (colours.size() > 11) colours.resize(11);
  return colours;
}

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
  if (form == kStrsp) {
    for (int skipped = 0; skipped < 2; ++skipped) {  // columns, rows: the text layer lays out one line
      ReadComma(st);
      ReadNumber(st);
    }
  }
  if (form != kLogsp) {
    req.hasSize = true;
    ReadComma(st);
    req.glyphWidth = ReadCoordinate(st);
    ReadComma(st);
    req.glyphHeight = ReadCoordinate(st);
    ReadComma(st);
    req.spacing = ReadCoordinate(st);
    ReadComma(st);
    ReadNumber(st);  // the line pitch
  }
  if (form == kStrsp) {
    for (int skipped = 0; skipped < 2; ++skipped) {  // bold, shadow
      ReadComma(st);
      ReadNumber(st);
    }
  }
  req.colours = ReadCellColours(st);
  if (n < 0 || n >= kSpriteSlots) return;

  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  if (slot.visible) DirtySprite(st, n);
  slot.x = x, slot.y = y;
  slot.tag = "bklg";
  Sprite& s = slot.sprite;
  ClearSprite(s);
  s.transMode = TransMode::Alpha;
  s.additive = 1;
  s.cellCount = static_cast<int>(req.colours.size());
  if (st.hooks.buildStringSprite) st.hooks.buildStringSprite(st, s, req);
  s.additive = 1;  // the text layer stores colour x coverage
  s.transMode = TransMode::Alpha;
  s.alpha = 255;
  s.cellDelay = kNeverAdvance;
  s.loopMode = LoopMode::None;
  s.cell = 0;
  s.animStart = st.platform ? static_cast<int64_t>(st.platform->NowMs()) : 0;
  slot.visible = cmd.arg < kInvisible;
  if (slot.visible) DirtySprite(st, n);
}

}  // namespace talemill
