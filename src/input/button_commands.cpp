// The button-wait commands, the text buttons' commands and `blt`.
#include <algorithm>

#include "core/engine_state.h"
#include "input/button_light.h"
#include "input/buttons.h"
#include "input/clamped.h"
#include "input/command_handlers.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/text_window.h"

namespace talemill {

namespace {

// Error texts for a first argument that is not a number variable; each is shared by both commands
// of its handler.
constexpr char kBtnWaitVariable[] = "btnwaitの第一引数は数字変数です。";
constexpr char kTextBtnWaitVariable[] = "textbtnwaitの第一引数は数字変数です。";

}  // namespace

// btnwait (arg 0), btnwait2 (arg 1): after btnwait, a button's number empties the table and
// frees the sheet.
void CmdBtnWait(EngineState& st, const CommandDef& cmd) {
  const int var = ReadNumVarRef(st, kBtnWaitVariable, "構文エラー");
  // The wait needs the table and the sheet, so they are released only afterwards. The variable
  // reference was read before it, while the script still stood at the argument.
  const int result = ButtonWait(st, ButtonWaitKind::Plain);
  SetNumVar(st, var, result);
  // A result of 0 or below keeps the buttons for another wait.
  if (cmd.arg == 0 && result >= 1) {
    ButtonState& b = st.input.buttons;
    b.table.clear();
    ReleaseSurface(b.sheet);
    b.sheet.tag.clear();
    b.sheetTag.clear();
  }
}

// textbtnwait (arg 0), selectbtnwait (arg 1).
void CmdTextBtnWait(EngineState& st, const CommandDef& cmd) {
  const int var = ReadNumVarRef(st, kTextBtnWaitVariable, "構文エラー");
  SetNumVar(st, var, ButtonWait(st, cmd.arg == 1 ? ButtonWaitKind::Select : ButtonWaitKind::Text));
}

// Does not wait: the variable gets 0 and the text buttons are dropped.
void CmdTBtnWait(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "tbtnwaitの第一引数は数字変数です。", "構文エラー");
  SetNumVar(st, var, 0);
  DiscardTextButtons(st);
}

// Only the flag changes; the entries in st.text.buttons stay.
void CmdTextBtnOff(EngineState& st, const CommandDef&) { st.input.buttons.textButtonsActive = false; }

void CmdGetTextBtnStr(EngineState& st, const CommandDef&) {
  const int var = ReadStrVarRef(st, "gettextbtnstrの第１引数は文字変数です。", "構文エラー");
  ReadComma(st);
  const int number = ReadNumber(st);
  // Stays empty when no text button has the number, so the variable is still set. With duplicate
  // numbers the first entry wins.
  std::string text;
  for (const TextButton& b : st.text.buttons) {
    if (b.number == number) {
      text = b.text;
      break;
    }
  }
  SetStrVar(st, var, text);
}

// Redraws the last text button in the ordinary link colour; the entry itself stays. DrawTextButton
// ignores an index outside the list.
void CmdEraseTextBtn(EngineState& st, const CommandDef&) {
  if (st.text.buttons.empty()) return;
  DrawTextButton(st, st.input.buttons.lastTextButton, false);
}

// Copies part of the button sheet straight onto the window, stretched when the sizes differ.
void CmdBlt(EngineState& st, const CommandDef&) {
  int v[8];
  for (int k = 0; k < 6; ++k) {
    if (k > 0) ReadComma(st);
    v[k] = ReadNumber(st);
  }
  // With six arguments the source size equals the target size, a plain copy.
  v[6] = v[2], v[7] = v[3];
  if (NextIsComma(st)) {
    ReadComma(st);
    v[6] = ReadNumber(st);
    ReadComma(st);
    v[7] = ReadNumber(st);
  }
  const int left = v[0], top = v[1], width = v[2], height = v[3], sx = v[4], sy = v[5], sw = v[6], sh = v[7];
  const Surface& sheet = st.input.buttons.sheet.surface;
  // Tested after all arguments are read, so the script position is past the command even when
  // nothing is drawn. It also rules out the divisions by zero below.
  if (!st.graphics.surfacesReady || sheet.Empty() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return;
  Surface& screen = st.graphics.screen.surface;
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  // Exclusive ends, summed in 64 bits so that a large position plus size cannot overflow.
  const int x1 = ClampToInt(std::min<int64_t>(screen.width, int64_t{left} + width));
  const int y1 = ClampToInt(std::min<int64_t>(screen.height, int64_t{top} + height));
  for (int y = y0; y < y1; ++y) {
    // Nearest source row, rounded down: with height 100 and sh 50, row 99 of the target reads row
    // 49 of the part. Rows or columns off the sheet leave the screen as it was.
    const int64_t fy = sy + static_cast<int64_t>(y - top) * sh / height;
    if (fy < 0 || fy >= sheet.height) continue;
    for (int x = x0; x < x1; ++x) {
      const int64_t fx = sx + static_cast<int64_t>(x - left) * sw / width;
      if (fx < 0 || fx >= sheet.width) continue;
      uint8_t* d = screen.Row(y) + 3 * x;
      if (sheet.bitsPerPixel == 8) {
        const uint32_t rgb = sheet.palette[sheet.Row(static_cast<int>(fy))[fx]];
        d[0] = static_cast<uint8_t>(rgb), d[1] = static_cast<uint8_t>(rgb >> 8), d[2] = static_cast<uint8_t>(rgb >> 16);
      } else {
        std::copy_n(sheet.Row(static_cast<int>(fy)) + 3 * fx, 3, d);
      }
    }
  }
  PresentRect(st, {x0, y0, x1, y1});
}

}  // namespace talemill
