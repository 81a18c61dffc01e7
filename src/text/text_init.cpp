#include "text/text_init.h"

#include "core/engine_state.h"
#include "graphics/text_layer.h"
#include "script/script_calls.h"
#include "text/backlog.h"
#include "text/click_wait.h"
#include "text/text_engine.h"
#include "text/text_services.h"
#include "text/text_sprite.h"
#include "text/text_window.h"

namespace talemill {

namespace {

void ComposeTextLayer(EngineState& st, Surface& target, int left, int top, int right, int bottom) {
  const TextRect clip{left, top, right + 1, bottom + 1};
  BlendTextWindow(st, target, &clip);
}

bool WindowComposed(EngineState& st) { return TextWindowInComposition(st); }
bool WindowAtBack(EngineState& st) { return TextWindowAtBack(st); }
bool Skipping(EngineState& st) { return TextSkipMode(st) || SkipKeyHeld(st); }

// A right-click routine or trap entered from a click wait returns into the same wait.
void ResumeTextWait(EngineState& st, char mark) { DrawDisplayText(st, std::string(1, mark)); }

}  // namespace

void TextInit(EngineState& st) {
  RegisterTextCalls(st, ShowDisplayLine, ResumeTextWait);
  TextLayerCalls layer;
  layer.compose = ComposeTextLayer;
  layer.composed = WindowComposed;
  layer.atBack = WindowAtBack;
  layer.erase = EraseTextWindowNow;
  layer.buildStringSprite = BuildStringSprite;
  layer.skipping = Skipping;
  layer.textCoverage = TextCoverage;
  layer.reloadWindowImage = ReloadWindowImage;
  layer.windowImage = WindowImage;
  layer.windowRect = WindowRectInclusive;
  RegisterTextLayer(st, layer);
  st.text.window.right = st.ScreenWidth;
  st.text.window.bottom = st.ScreenHeight;
}

void ResetTextState(EngineState& st) {
  // The font back end, the glyph cache and the screen stay; everything a game sets is reset.
  TextState fresh;
  fresh.waitCalls = st.text.waitCalls;
  fresh.fonts = std::move(st.text.fonts);
  fresh.glyphs = std::move(st.text.glyphs);
  fresh.standInScreen = std::move(st.text.standInScreen);
  fresh.window.right = st.ScreenWidth;
  fresh.window.bottom = st.ScreenHeight;
  st.text = std::move(fresh);
}

void TextSoftReset(EngineState& st) {
  TextState& t = st.text;
  t.indent = 0;
  t.textHidden = false;
  t.textMode = 1;
  t.jumped = t.gameLoaded = t.resetRequested = false;
  t.skipMode = t.autoMode = false;
  SetBacklogRecording(st, true);
  BacklogReset(st);
  t.textGosubPending = false;
  t.lineStartHandled = false;
  t.windowShown = t.windowInComposition = false;
  // A face chosen in the menu's font list takes over from the next page on.
  if (!st.shell.menu.fontFace.empty()) t.nextPageFace = st.shell.menu.fontFace;
  ClearTextPage(st);
  t.wrapPending = false;
}

void TextDefineEnded(EngineState& st) {
  st.text.nextPageFace = st.text.defaultFace;
  st.text.pageFace = st.text.defaultFace;
}

}  // namespace talemill
