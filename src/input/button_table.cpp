// The button table and the commands that define buttons and set the wait's options.
#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "graphics/graphics.h"
#include "graphics/loader.h"
#include "input/buttons.h"
#include "input/clamped.h"
#include "input/command_handlers.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/text_window.h"

namespace talemill {

namespace {

ButtonState& Buttons(EngineState& st) { return st.input.buttons; }

// `right` and `bottom` are the last pixels inside: left 10 with width 100 gives right 109, and
// width 0 gives right 9, left of the button itself. The sum is taken in 64 bits because script
// numbers near the int limits would overflow before the clamp.
Button MakeButton(int number, int left, int top, int width, int height, int sourceX, int sourceY) {
  Button b;
  b.number = number;
  b.left = left, b.top = top, b.width = width, b.height = height;
  b.right = ClampToInt(int64_t{left} + width - 1);
  b.bottom = ClampToInt(int64_t{top} + height - 1);
  b.sourceX = sourceX, b.sourceY = sourceY;
  return b;
}

// A button over sprite n: its position and the size of one cell. Only sprites 0 ... 999 can
// be named, so that the source field never takes another kind's encoding.
Button SpriteButton(const SpriteSlot& slot, int number, int sourceY) {
  return MakeButton(number, slot.x, slot.y, slot.sprite.VisibleWidth(), slot.sprite.Height(), 0, sourceY);
}

// Accepts null, so the result of a slot lookup can be passed straight in.
bool HoldsImage(const SpriteSlot* slot) { return slot && slot->sprite.HasSurface(); }

struct SpriteAndNumber {
  int sprite = 0, number = 0;
};

SpriteAndNumber ReadSpriteAndNumber(EngineState& st) {
  SpriteAndNumber a;
  a.sprite = ReadNumber(st);
  ReadComma(st);
  a.number = ReadNumber(st);
  return a;
}

}  // namespace

// The order of the tests matters: an extended button's sourceY is negative too, so it must be
// caught first. -1005 is an extended button on sprite 5, -6 a sprite button on the same sprite;
// sourceX counts only once sourceY is 0 or more.
ButtonKind KindOf(const Button& b) {
  if (b.sourceY <= -1000) return ButtonKind::Extended;
  if (b.sourceY < 0) return ButtonKind::Sprite;
  if (b.sourceX < 0) return ButtonKind::Choice;
  return ButtonKind::Plain;
}

// Members outside `options` that are not set here, such as noWindowErase, noStartMove and
// timerValue, survive the reset.
void ResetButtons(EngineState& st) {
  ButtonState& b = Buttons(st);
  b.table.clear();
  b.options = ButtonWaitOptions{};
  b.defaultDescriptor.clear();
  b.textButtonsActive = true;
}

void AddButton(EngineState& st, const Button& b) {
  // The check comes before the entry is written: the table never holds a 512th entry.
  if (static_cast<int>(Buttons(st).table.size()) + 1 >= kButtonTableSize) {
    FatalError(st, "エラー", "ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？");
  }
  Buttons(st).table.push_back(b);
}

bool ScriptReadsEnter(const EngineState& st) { return st.input.buttons.options.getEnter; }
bool ScriptReadsFunctionKeys(const EngineState& st) { return st.input.buttons.options.getFunction; }

void CmdBtnDef(EngineState& st, const CommandDef&) {
  const std::string tag = ReadKeywordOrString(st, "clear");
  ResetButtons(st);
  ButtonState& b = Buttons(st);
  // `clear` stops here, so the sheet and its tag stay as they were; any other tag, even an empty
  // one, drops the old picture.
  if (tag == "clear") return;
  ReleaseSurface(b.sheet);
  b.sheet.tag.clear();
  b.sheetTag = tag;
  if (!tag.empty()) LoadSpriteImageJ(st, b.sheet, tag);
}

void CmdBtn(EngineState& st, const CommandDef&) {
  int v[7];
  for (int k = 0; k < 7; ++k) {
    if (k > 0) ReadComma(st);
    v[k] = ReadNumber(st);
  }
  AddButton(st, MakeButton(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
}

// spbtn, existspbtn (arg 0), cellcheckspbtn (arg 1): a sprite button when the sprite holds an
// image (and, for the cell check, more than one cell).
void CmdSpBtn(EngineState& st, const CommandDef& cmd) {
  // Both arguments are read before any check, so the script position is past them even when no
  // button is added.
  const SpriteAndNumber a = ReadSpriteAndNumber(st);
  const SpriteSlot* slot = UsedSpriteSlot(st, a.sprite);
  if (!HoldsImage(slot) || (cmd.arg == 1 && slot->sprite.cellCount <= 1)) return;
  // The extra -1 keeps sprite 0 apart from a plain button, whose sourceY may be 0: sprite 0 is
  // stored as -1, sprite 5 as -6.
  AddButton(st, SpriteButton(*slot, a.number, -a.sprite - 1));
}

// Redefines the first entry with this number in place, whatever its kind, and appends only when
// there is none. Keeping the place matters because the later entry wins where buttons overlap.
// Unlike CmdSpBtn, it asks for no image.
void CmdSpBtn2(EngineState& st, const CommandDef&) {
  const SpriteAndNumber a = ReadSpriteAndNumber(st);
  // The slot array is indexed directly below, so a number outside it is dropped here.
  if (a.sprite < 0 || a.sprite >= kSpriteSlots) return;
  const SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(a.sprite)];
  const Button b = SpriteButton(slot, a.number, -a.sprite - 1);
  for (Button& old : Buttons(st).table) {
    if (old.number == a.number) {
      old = b;
      return;
    }
  }
  AddButton(st, b);
}

// exbtn (arg 0), cellcheckexbtn (arg 1).
void CmdExBtn(EngineState& st, const CommandDef& cmd) {
  const SpriteAndNumber a = ReadSpriteAndNumber(st);
  ReadComma(st);
  const std::string descriptor = ReadString(st);
  const SpriteSlot* slot = UsedSpriteSlot(st, a.sprite);
  if (!HoldsImage(slot) || (cmd.arg == 1 && slot->sprite.cellCount < 2)) return;
  // Sprite 5 becomes -1005, which KindOf reads as an extended button.
  Button b = SpriteButton(*slot, a.number, -1000 - a.sprite);
  b.descriptor = descriptor;
  AddButton(st, b);
}

void CmdExBtnD(EngineState& st, const CommandDef&) { Buttons(st).defaultDescriptor = ReadString(st); }

// `spstr`: a sprite action string, run at once as a button's descriptor would be.
void CmdSpStr(EngineState& st, const CommandDef&) { RunDescriptor(st, ReadString(st)); }

void CmdTextExBtn(EngineState& st, const CommandDef&) {
  const int number = ReadNumber(st);
  ReadComma(st);
  SetTextButtonDescriptor(st, number, ReadString(st));
}

void CmdCselBtn(EngineState& st, const CommandDef&) {
  int v[4];
  for (int k = 0; k < 4; ++k) {
    if (k > 0) ReadComma(st);
    v[k] = ReadNumber(st);
  }
  const int n = v[0];
  const std::vector<Choice>& custom = st.input.choice.custom;
  if (n < 0 || n >= static_cast<int>(custom.size())) return;
  const int bytes = static_cast<int>(custom[static_cast<size_t>(n)].text.size());
  const TextWindow& w = st.text.window;
  const bool vertical = st.text.vertical;
  // A byte counts as half a character step, so a two-byte character fills a whole one: 10 bytes at
  // step 26 are 130 wide. Multiplying before halving keeps odd counts exact: 5 bytes give 65, not
  // 52. Vertical text applies the same sum to the height.
  const int width = vertical ? w.xStep : ClampToInt(int64_t{bytes} * w.xStep / 2);
  const int height = vertical ? ClampToInt(int64_t{bytes} * w.yStep / 2) : w.yStep;
  // Choice 0 is stored as sourceX -1, since 0 would read as a plain button; sourceY must be 0 for
  // KindOf to look at sourceX.
  AddButton(st, MakeButton(v[1], v[2], v[3], width, height, -n - 1, 0));
}

// Every entry with the number is changed, and none is erased, so the indexes of the other entries
// stay the same.
void CmdDelBtn(EngineState& st, const CommandDef&) {
  const int number = ReadNumber(st);
  for (Button& b : Buttons(st).table) {
    if (b.number == number) b.left = 999;
  }
}

void CmdBtnCancel(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  std::vector<Button>& table = Buttons(st).table;
  // Drops the newest n entries: of 5, n = 2 keeps 3 and n = 9 keeps none. A negative n counts as
  // 0, so the resize never grows the table.
  const int keep = static_cast<int>(table.size()) - std::max(0, n);
  table.resize(static_cast<size_t>(std::clamp(keep, 0, static_cast<int>(table.size()))));
}

// The options that take one number: maskbtn, btnarea, btndown, btntime/btntimer, btntime2.
enum NumberOption { kMask, kArea, kDown, kTime, kTime2 };

void CmdButtonNumberOption(EngineState& st, const CommandDef& cmd) {
  const int n = ReadNumber(st);
  ButtonWaitOptions& o = Buttons(st).options;
  switch (cmd.arg) {
    case kMask: o.mask = n; break;
    case kArea: o.area = n; break;
    case kDown: o.downClick = n; break;
    // Both time-out forms write the voice flag as well, so whichever command ran last decides
    // whether the wait holds on for the voice.
    case kTime:
      o.timeout = n;
      o.timeoutWaitsForVoice = false;
      break;
    case kTime2:
      o.timeout = n;
      o.timeoutWaitsForVoice = true;
      break;
    default: break;
  }
}

// The switches without arguments, by the member they turn on.
bool* SwitchOf(EngineState& st, int which) {
  ButtonState& b = Buttons(st);
  ButtonWaitOptions& o = b.options;
  // The position in this array is the command's argument (4 is getEnter), so inserting in the
  // middle would renumber the rest. The last two live outside the options and are not turned off
  // by ResetButtons.
  bool* switches[] = {&o.getPageUp, &o.getPage,   &o.getInsert,  &o.getZxc,          &o.getEnter,
                      &o.getTab,    &o.getFunction, &o.getCursor, &o.getSkipOff,     &o.spaceIsClick,
                      &o.transparentMiss, &b.noWindowErase, &b.noStartMove};
  return which >= 0 && which < static_cast<int>(std::size(switches)) ? switches[which] : nullptr;
}

void CmdButtonSwitch(EngineState& st, const CommandDef& cmd) {
  if (bool* s = SwitchOf(st, cmd.arg)) *s = true;
}

// While a button is lit, Escape then moves the pointer to this point instead of ending the wait.
void CmdEscOutCursor(EngineState& st, const CommandDef&) {
  ButtonWaitOptions& o = Buttons(st).options;
  o.escOutX = ReadNumber(st);
  ReadComma(st);
  o.escOutY = ReadNumber(st);
  o.escOut = true;
}

// Both ends of the range count, and the wait tests it only while overMin is above 0.
void CmdGetMouseOver(EngineState& st, const CommandDef&) {
  ButtonWaitOptions& o = Buttons(st).options;
  o.overMin = ReadNumber(st);
  ReadComma(st);
  o.overMax = ReadNumber(st);
}

// The value is what the last button wait left: the milliseconds it ran, or the `timeout` setting
// itself when it timed out.
void CmdGetBtnTimer(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "getbtntimerの第一引数は数字変数です。", "構文エラー");
  SetNumVar(st, var, Buttons(st).timerValue);
}

}  // namespace talemill
