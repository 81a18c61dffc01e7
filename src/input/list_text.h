#pragma once
// The list-drawing routine. Choices, text buttons, choice buttons and the system menus (yes/no
// box, slot menu) draw their lines of text with it, in the text window's look or, while a menu
// is open, in the menu's look over the whole screen.
//
//   DrawListText(st, text, x, y, colour)
//     x, y in and out. A non-negative x is a column and a non-negative y a line of the text
//     window (pixel = origin + index x step); a negative value is a pixel position (its absolute
//     value). Column and line positions wrap at the window's width, with the line-break rules
//     of the text engine, and end on the line after the text; pixel positions step one cell a
//     character and come back as negative pixel positions. Returns the widest line in columns.
//     Each cell first gets the composed picture back (so a line can be drawn again in another
//     colour), then the character in the `mojitype` style, then is shown. Anti-aliased lines
//     outside a menu also go into the page's text layer, so recompositions keep them.
//
//   BeginMenuLists / EndMenuLists
//     bracket an open system menu: lines are then drawn with the menu's look, clipped to the
//     screen, never into the page's text, and the first line drawn tints the screen with the
//     menu's tint.
#include <string_view>

#include "input/choice_state.h"

namespace talemill {

struct EngineState;

int DrawListText(EngineState& st, std::string_view text, int& x, int& y, int colour);

void BeginMenuLists(EngineState& st, const MenuLook& look);
void EndMenuLists(EngineState& st);
bool InMenuLists(const EngineState& st);
// Composes the screen without the text window, tints it with the menu's tint and shows it; the
// window goes back into composition. Done once per open menu (the first line drawn does it).
void TintScreenForMenu(EngineState& st);

// The colours of the lists: lit and unlit, of the choices or (in menu mode) of the menus.
int ListLitColour(const EngineState& st);
int ListUnlitColour(const EngineState& st);
// The third menu colour (`menuselectcolor`): the slot menu's empty slots.
int MenuThirdColour(const EngineState& st);

}  // namespace talemill
