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
  const int x = ReadNumber(st);
  ReadComma(st);
  const int y = ReadNumber(st);
  int numbers[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // strsp: columns, rows, glyph w, h, pitch x, y, bold, shadow
  if (form == kStrsp) {
    for (int& v : numbers) {
      ReadComma(st);
      v = ReadNumber(st);
    }
    req.hasSize = true;
    req.columns = numbers[0], req.rows = std::max(numbers[1], 1);
    req.glyphWidth = numbers[2], req.glyphHeight = numbers[3];
    req.xStep = numbers[2] + numbers[4], req.yStep = numbers[3] + numbers[5];
    req.spacing = numbers[4];
    req.bold = numbers[6], req.shadow = numbers[7];
  } else if (form == kLogsp2) {
    req.hasSize = true;
    ReadComma(st);
    req.glyphWidth = ReadNumber(st);
    ReadComma(st);
    req.glyphHeight = ReadNumber(st);
    ReadComma(st);
    req.spacing = ReadNumber(st);
    ReadComma(st);
    ReadNumber(st);  // the line pitch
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
