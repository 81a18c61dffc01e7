#pragma once
// Buttons: the table of rectangles that light up under the pointer and report a number when
// clicked, and the button wait that tracks them.
//
//   ButtonWait(st, kind)
//     lights the button under the pointer and returns what ended the wait: the number of the
//     clicked button (table entries, then the page's text buttons), 0 for a click on nothing,
//     -1 a right click, -2 the time-out (`btntime`) or the wheel turned away, -3 the wheel turned
//     towards the player, -4 the pointer past the `btnarea` line, -5 the time-out with `usewheel`,
//     and the negative key codes the wait options ask for (-10 Escape ... -61 auto mode changed).
//     The plain kind takes the text window down first; the text kind also ends (with 0) on skip
//     mode, the skip key, auto mode and the autoclick time, as a click wait would.
//
//   RunDescriptor(st, text)
//     the small command string of extended buttons and `spstr`: C n[-m] hides sprites, M n,x,y
//     moves one, P n[,c] shows a cell, S n,(file) plays a sound on a channel.
#include <string_view>

#include "input/button_state.h"

namespace talemill {

struct EngineState;

enum class ButtonWaitKind : uint8_t { Plain, Text, Select };

int ButtonWait(EngineState& st, ButtonWaitKind kind);
void RunDescriptor(EngineState& st, std::string_view descriptor);

// Draws text button `index` of the page in the link colour, or the active link colour.
void DrawTextButton(EngineState& st, int index, bool active);

// What `btndef` resets: an empty table, every wait option, the default descriptor, the text
// buttons taking part again. The sheet is left to the caller.
void ResetButtons(EngineState& st);
// Appends an entry; the 512th is refused with the overflow box.
void AddButton(EngineState& st, const Button& b);
ButtonKind KindOf(const Button& b);

// The window procedure leaves Enter and the function keys alone while the script reads them.
bool ScriptReadsEnter(const EngineState& st);
bool ScriptReadsFunctionKeys(const EngineState& st);

}  // namespace talemill
