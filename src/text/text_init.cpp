#include "text/text_init.h"

#include "core/engine_state.h"
#include "text/text_engine.h"
#include "text/text_window.h"

namespace talemill {

void TextInit(EngineState& st) {
  st.hooks.displayLine = ShowDisplayLine;
  st.hooks.eraseTextWindow = EraseTextWindowNow;
  st.text.window.right = st.ScreenWidth;
  st.text.window.bottom = st.ScreenHeight;
}

void ResetTextState(EngineState& st) {
  // The font back end, the glyph cache and the screen stay; everything a game sets is reset.
  TextState fresh;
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
  t.textGosubPending = false;
  t.lineStartHandled = false;
  t.windowShown = t.windowInComposition = false;
  ClearTextPage(st);
  t.wrapPending = false;
}

void TextDefineEnded(EngineState& st) {
  st.text.nextPageFace = st.text.defaultFace;
  st.text.pageFace = st.text.defaultFace;
}

}  // namespace talemill
