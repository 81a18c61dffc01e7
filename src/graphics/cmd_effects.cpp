// print, the effect settings, shaking, and the loading and filter switches.
#include "core/engine_state.h"
#include "core/fatal.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "graphics/effects.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

// type [, duration [, image]]: type 1 takes nothing more; the image only for the mask wipes.
void ReadEffectSlot(EngineState& st, EffectSlot& slot) {
  slot.type = ReadNumber(st);
  // Cleared before the early return, so a slot redefined as type 1 keeps no duration or image from
  // an earlier setting.
  slot.duration = 0;
  slot.image.clear();
  if (slot.type == 1) return;
  ReadComma(st);
  slot.duration = ReadNumber(st);
  // Only 15 and 18 consume a third argument. For another type, such as "10,500", reading stops
  // after 500 and the image stays empty.
  if (slot.type == 15 || slot.type == 18) {
    ReadComma(st);
    slot.image = ReadString(st);
  }
}

}  // namespace

void CmdPrint(EngineState& st, const CommandDef&) { RunEffectArgument(st); }

void CmdEffect(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  // The check must precede the lookup below, where n indexes the effect array directly: 2 and 255
  // pass, 1 and 256 stop with an error.
  if (n < 2 || n > 255) FatalError(st, "パラメータエラー", "effect命令の第一パラメータは2～255です。");
  ReadComma(st);
  ReadEffectSlot(st, st.graphics.effects[static_cast<size_t>(n)]);
}

void CmdWindoweffect(EngineState& st, const CommandDef&) { ReadEffectSlot(st, st.graphics.windowEffect); }

void CmdEffectblank(EngineState& st, const CommandDef&) { st.graphics.effectBlank = ReadNumber(st); }

void CmdEffectcut(EngineState& st, const CommandDef&) { st.graphics.effectCut = true; }

void CmdSeteffectspeed(EngineState& st, const CommandDef&) { st.graphics.effectSpeed = ReadNumber(st); }

void CmdGeteffectspeed(EngineState& st, const CommandDef&) {
  // Reads which variable is meant, not its value, because the variable is the destination.
  const int v = ReadNumVarRef(st, "geteffectspeedの第一引数は数字変数です。", "構文エラー");
  SetNumVar(st, v, st.graphics.effectSpeed);
}

void CmdRepaint(EngineState& st, const CommandDef&) {
  // Composed first, so that effect 1, run with zero duration over the whole screen, has the
  // current state to show.
  Compose(st, nullptr);
  const Rect all = WholeScreen(st);
  RunEffect(st, 1, 0, {}, &all);
}

void CmdQuake(EngineState& st, const CommandDef& cmd) {
  const int amount = ReadNumber(st);
  ReadComma(st);
  const int duration = ReadNumber(st);
  // With `arg` 1 the flag given to QuakeSwing is true, with 2 it is false; both arguments are read
  // the same way for all three commands.
  if (cmd.arg == 0) {
    Quake(st, amount, duration);
  } else {
    QuakeSwing(st, cmd.arg == 1, amount, duration);
  }
}

void CmdFlushout(EngineState& st, const CommandDef&) { FlushOut(st, ReadNumber(st)); }

void CmdTransmode(EngineState& st, const CommandDef&) {
  // A word other than these three leaves the default mode as it was, without an error.
  const std::string word = ReadToken(st);
  TransMode& mode = st.graphics.defaultTransMode;
  if (word == "leftup") mode = TransMode::Leftup;
  else if (word == "copy") mode = TransMode::Copy;
  else if (word == "alpha") mode = TransMode::Alpha;
}

void CmdJpegmode(EngineState& st, const CommandDef&) { st.graphics.jpegMode = true; }

void CmdMonocro(EngineState& st, const CommandDef&) {
  static constexpr const char* kUsage = "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。";
  GraphicsState& g = st.graphics;
  // The first character picks the reader: a word must be "off", a # starts a colour, and anything
  // else is a usage error.
  const char first = SkipBlanks(st);
  if (first == 'o' || first == 'O') {
    if (ReadToken(st) != "off") FatalError(st, "構文エラー", kUsage);
    g.monocroOn = false;
  } else if (first == '#') {
    const int rgb = ReadColour(st, kUsage, "構文エラー");
    g.monocroOn = true;
    // Unpacks 0xRRGGBB: #3366CC gives red 51, green 102 and blue 204.
    g.monocroRed = (rgb >> 16) & 0xFF, g.monocroGreen = (rgb >> 8) & 0xFF, g.monocroBlue = rgb & 0xFF;
  } else {
    FatalError(st, "構文エラー", kUsage);
  }
  // The filter touches every pixel, so both switching it on and switching it off need the whole
  // screen redrawn.
  AddDirtyScreen(st);
}

void CmdNega(EngineState& st, const CommandDef&) {
  st.graphics.negaMode = ReadNumber(st);
  AddDirtyScreen(st);
}

}  // namespace talemill
