#pragma once
// The text window: showing, erasing and clearing it, its background, its place in composition,
// and drawing one character cell into the screen and the text layer.
#include <string>

#include "core/surface.h"
#include "text/text_draw.h"

namespace talemill {

struct EngineState;

// The surface text is drawn on: the graphics subsystem's screen, or this subsystem's stand-in.
Surface& TextScreen(EngineState& st);
// Recomposes the rectangle and shows it (at once, or through the window effect).
void ShowScreenRect(EngineState& st, const TextRect& r, bool windowEffect);

// The window rectangle (right and bottom exclusive), limited to the screen.
TextRect WindowRect(const EngineState& st);
TextRect Enlarged(const TextRect& r, int by);

// Takes the window down when it is shown and the erase mode allows it.
void EraseTextWindowNow(EngineState& st);
// The same whatever the erase mode (setwindow, textoff).
void ForceEraseTextWindow(EngineState& st);
void ClearTextPage(EngineState& st);
// The page's text buttons are forgotten (`tbtnwait`); the text stays.
void DiscardTextButtons(EngineState& st);
// Every text button of that number runs `descriptor` while it is lit (`textexbtn`).
void SetTextButtonDescriptor(EngineState& st, int number, const std::string& descriptor);
// Puts the window into composition and reveals `r` with the window effect.
void ShowTextWindow(EngineState& st, const TextRect& r);
// Background of the window inside `r`: the window picture, or the tint.
void DrawWindowBackground(EngineState& st, const TextRect& r, Surface& target);
// The window and its text over `target`, limited to `clip` when given. The compositor calls
// this for every frame while TextWindowInComposition (last, or before the sprites of priority
// when TextWindowAtBack).
void BlendTextWindow(EngineState& st, Surface& target, const TextRect* clip);
bool TextWindowInComposition(const EngineState& st);
bool TextWindowAtBack(const EngineState& st);

ShadowStyle CurrentShadow(const EngineState& st);

// Draws one cell (a two-byte character, or two half-width bytes) with the statement's glyph
// font at (x, y) in `colour`, into the screen and the text layer, and shows it unless the
// statement is instant.
void DrawGlyph(EngineState& st, unsigned char first, unsigned char second, int x, int y, int colour);
struct GlyphRequest;
// The same with any glyph font (ruby readings).
void DrawGlyphWith(EngineState& st, const GlyphRequest& req, int x, int y, int colour);
// Shows the screen rectangle, at most once per display frame while typing.
void PresentTyped(EngineState& st, const TextRect& r);
// Shows whatever typing left waiting; the second only once a new display frame has begun.
void FlushTyped(EngineState& st);
void FlushTypedOnNewFrame(EngineState& st);
void PresentRect(EngineState& st, const TextRect& r);

// For drawers outside the text engine (the choice lists of the input subsystem).
// Blends one cell drawn with `req` at (x, y) into the screen, and into the text layer when
// `intoLayer`, with `shadow`; shows nothing (the caller shows the cell).
void BlendListGlyph(EngineState& st, const GlyphRequest& req, int x, int y, int colour, const ShadowStyle& shadow,
                    bool intoLayer);
// Blends one cell straight onto the screen, leaving the text layer alone (the backlog viewer
// draws its page over the window this way).
void BlendScreenGlyph(EngineState& st, const GlyphRequest& req, int x, int y, int colour);
// The request for a cell in the text window's glyph size, weight and direction, in `face`.
GlyphRequest WindowGlyphRequest(EngineState& st, int face, unsigned char first, unsigned char second);
void SetTextWindowInComposition(EngineState& st, bool on);
// Counts the window as on the screen, so that taking it down recomposes its place and its parts
// (`systemcall windowerase` while the window is down).
void MarkTextWindowShown(EngineState& st);
// Puts the window into composition: shown at once when it was up already, else revealed
// through the window effect.
void BringUpTextWindow(EngineState& st);

}  // namespace talemill
