// Commands of the text window: geometry, look, showing and hiding, faces.

#include "core/engine_state.h"
#include "text/commands_text.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "graphics/graphics.h"
#include "graphics/loader.h"
#include "platform/platform.h"
#include "script/readers.h"
#include "text/backlog.h"
#include "text/glyph.h"
#include "text/text_window.h"

namespace talemill {

namespace {

// Faces are kept to 255 bytes, as the window record always held them.
std::string Face(std::string s) {
  TruncateSjis(s, 255);
  return s;
}

// Checks the steps as well as the glyph size, since the script gives a spacing that may be
// negative. A glyph width of 24 with spacing -4 has a step of 20 and passes; with spacing -24 the
// step is 0 and the text would never advance.
void CheckGlyphSize(EngineState& st, const char* message, int w, int h, int xStep, int yStep) {
  if (w <= 0 || h <= 0 || xStep <= 0 || yStep <= 0 || w > kMaxGlyphSize || h > kMaxGlyphSize) {
    FatalError(st, "エラー", message);
  }
}

// The first character decides the kind of background. A `#` colour drops any image; anything else
// is an image tag and sets colour to -1, the mark SetWindow uses to tell the two kinds apart.
void ReadWindowBackground(EngineState& st) {
  TextWindow& w = st.text.window;
  if (SkipBlanks(st) == '#') {
    w.colour = ReadColour(st, "", "エラー");
    w.imageTag.clear();
    ClearSprite(w.image);
    return;
  }
  w.colour = -1;
  w.imageTag = ReadString(st);
  LoadSpriteImageJ(st, w.image, w.imageTag);
}

void RepaintWindow(EngineState& st) {
  TextScreen(st);
  // The platform pointer can be null, in which case the screen is composed but not presented.
  if (st.platform) st.platform->Present();
}

void SetWindow(EngineState& st, bool resetBacklog) {
  TextState& t = st.text;
  // The old window is erased and its page cleared while the window record still has the old
  // geometry; the reads below overwrite it field by field.
  ForceEraseTextWindow(st);
  ClearTextPage(st);
  if (resetBacklog) BacklogReset(st);  // setwindow3 keeps the pages
  TextWindow& w = t.window;
  w.originX = ReadCoordinate(st);
  ReadComma(st);
  w.originY = ReadCoordinate(st);
  ReadComma(st);
  w.columns = ReadCoordinate(st);
  ReadComma(st);
  w.rows = ReadCoordinate(st);
  // Only negative counts are refused; zero columns or rows pass.
  if (w.columns < 0 || w.rows < 0) FatalError(st, "エラー", "setwindowの縦横文字数指定が間違っています。");
  ReadComma(st);
  const int gw = ReadCoordinate(st);
  ReadComma(st);
  const int gh = ReadCoordinate(st);
  ReadComma(st);
  const int px = ReadCoordinate(st);
  ReadComma(st);
  const int py = ReadCoordinate(st);
  CheckGlyphSize(st, "setwindowの文字の大きさ指定が間違っています。", gw, gh, gw + px, gh + py);
  // The script gives the gap between characters, the window keeps the distance from one to the
  // next: a width of 24 with a gap of 2 is stored as an xStep of 26.
  w.glyphWidth = gw, w.glyphHeight = gh, w.xStep = gw + px, w.yStep = gh + py;
  ReadComma(st);
  w.speed = ReadNumber(st);
  ReadComma(st);
  w.bold = ReadNumber(st);
  ReadComma(st);
  w.shadow = ReadNumber(st);
  ReadComma(st);
  ReadWindowBackground(st);
  ReadComma(st);
  w.left = ReadCoordinate(st);
  ReadComma(st);
  w.top = ReadCoordinate(st);
  // A coloured window has its right and bottom edges in the script. An image window takes them
  // from the image, which must be loaded by now; edges are inclusive, so left 100 and a visible
  // width of 400 give right 499.
  if (w.colour != -1) {
    ReadComma(st);
    w.right = ReadCoordinate(st);
    ReadComma(st);
    w.bottom = ReadCoordinate(st);
  } else {
    w.right = w.left + w.image.VisibleWidth() - 1;
    w.bottom = w.top + w.image.Height() - 1;
  }
  t.wrapPending = false;
  RepaintWindow(st);
}

}  // namespace

void CmdSetWindow(EngineState& st, const CommandDef& cmd) { SetWindow(st, cmd.arg == 0); }

void CmdSetWindow2(EngineState& st, const CommandDef&) {
  TextState& t = st.text;
  // Both flags go down and the area is shown without the window before the new background is read,
  // so the old look is gone from the screen first. Position, glyph size and page are not changed
  // by this command.
  t.windowInComposition = false;
  t.windowShown = false;
  ShowScreenRect(st, WindowRect(st), false);
  ReadWindowBackground(st);
  BlendTextWindow(st, TextScreen(st), nullptr);
  t.windowInComposition = true;
  t.windowShown = true;
  ShowScreenRect(st, WindowRect(st), false);
  RepaintWindow(st);
}

void CmdTextMode(EngineState& st, const CommandDef&) {
  const int mode = ReadNumber(st);
  // Erased before the mode changes, so the window goes away under the mode it was shown in.
  if (st.text.windowShown) EraseTextWindowNow(st);
  st.text.textMode = mode;
}

void CmdEraseTextWindow(EngineState& st, const CommandDef&) {
  const int mode = ReadNumber(st);
  // Mode 2 is kept as mode 1 with eraseStandingToo set beside it; other values are stored as they
  // come.
  st.text.eraseMode = mode == 2 ? 1 : mode;
  if (mode == 2) st.text.eraseStandingToo = true;
}

void CmdTextHide(EngineState& st, const CommandDef& cmd) {
  // Changes the text's flag only. windowShown and windowInComposition keep their values.
  st.text.textHidden = cmd.arg != 0;
  ShowScreenRect(st, Enlarged(WindowRect(st), 1), true);
}

namespace {

// The sprites `windowchip` named belong to the window: they go and come back with it.
void SetWindowPartsVisible(EngineState& st, bool visible) {
  for (int n : st.script.options.windowChips) SetSpriteVisible(st, n, visible);
}

}  // namespace

void CmdTextOn(EngineState& st, const CommandDef&) {
  // The chips and the window flag are set before the redraw, so that both are part of it. The
  // whole screen is redrawn first because chip sprites may lie outside the window.
  SetWindowPartsVisible(st, true);
  st.text.windowInComposition = true;
  ShowScreenRect(st, {0, 0, st.ScreenWidth, st.ScreenHeight}, false);
  ShowScreenRect(st, Enlarged(WindowRect(st), 1), true);
}

void CmdTextOff(EngineState& st, const CommandDef&) {
  // Hidden before the erase, so that a redraw made there already leaves the chips out.
  SetWindowPartsVisible(st, false);
  ForceEraseTextWindow(st);
}

void CmdTextClear(EngineState& st, const CommandDef&) {
  TextState& t = st.text;
  const bool shown = t.windowShown;
  t.windowShown = false;  // ClearTextPage shows the window itself below
  // Committed before the page is cleared, while its text is still there.
  BacklogCommit(st);
  ClearTextPage(st);
  t.wrapPending = false;
  // A window that was down before the command stays down.
  if (shown) {
    ShowScreenRect(st, Enlarged(WindowRect(st), 2), false);
    t.windowShown = true;
    t.windowInComposition = true;
  }
}

void CmdWindowBack(EngineState& st, const CommandDef&) { st.text.windowAtBack = true; }

void CmdShadeDistance(EngineState& st, const CommandDef&) {
  TextState& t = st.text;
  t.shadowDx = ReadCoordinate(st);
  ReadComma(st);
  t.shadowDy = ReadCoordinate(st);
  t.offsetShadow = true;
}

void CmdFont(EngineState& st, const CommandDef&) { st.text.nextPageFace = Face(ReadString(st)); }
void CmdDefaultFont(EngineState& st, const CommandDef&) { st.text.defaultFace = Face(ReadString(st)); }

void CmdSpFont(EngineState& st, const CommandDef&) {
  TextState& t = st.text;
  const char c = SkipBlanks(st);
  // A quote or `$` starts a string, the font's face; any other start must be the word clear.
  if (c != '"' && c != '$') {
    if (ReadToken(st) != "clear") FatalError(st, "エラー", "spfontの引数は、文字列もしくはclearです。");
    // A width of -1 marks the sprite font as unset; its other fields keep their old values.
    t.spriteFont.glyphWidth = -1;
    return;
  }
  SpriteFont& f = t.spriteFont;
  f.face = Face(ReadString(st));
  // With a face alone, size, steps, bold and shadow are copied from the text window as it is now.
  // A later setwindow does not change them here.
  if (!NextIsComma(st)) {
    const TextWindow& w = t.window;
    f.glyphWidth = w.glyphWidth, f.glyphHeight = w.glyphHeight, f.xStep = w.xStep, f.yStep = w.yStep;
    f.bold = w.bold, f.shadow = w.shadow;
    return;
  }
  ReadComma(st);
  const int gw = ReadCoordinate(st);
  ReadComma(st);
  const int gh = ReadCoordinate(st);
  ReadComma(st);
  const int px = ReadCoordinate(st);
  ReadComma(st);
  const int py = ReadCoordinate(st);
  CheckGlyphSize(st, "spfontの文字の大きさ指定が間違っています。", gw, gh, gw + px, gh + py);
  f.glyphWidth = gw, f.glyphHeight = gh, f.xStep = gw + px, f.yStep = gh + py;
  ReadComma(st);
  f.bold = ReadNumber(st);
  ReadComma(st);
  f.shadow = ReadNumber(st);
}

}  // namespace talemill
