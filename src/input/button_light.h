#pragma once
// Finding the button under the pointer and lighting it (inside the input subsystem).
// An index below the table's size names a table entry; count + k names text button k.
#include "input/buttons.h"

namespace talemill {

struct EngineState;

// The button under (x, y), -1 for none: the last table entry that holds it, unless a text
// button holds it; buttons numbered at or below the `maskbtn` value are never hit.
int HitButton(EngineState& st, int x, int y, bool withTextButtons);
// Whether table entry `b` can be hit at (x, y): inside it, and with `transbtn` on an opaque
// pixel of a sprite button's picture.
bool ButtonHolds(const EngineState& st, const Button& b, int x, int y);
// The number the button reports.
int NumberOf(const EngineState& st, int index);
bool IsTextButtonIndex(const EngineState& st, int index);

// Switches the lit button from `from` to `to` (either may be -1) and shows the change.
void Relight(EngineState& st, int from, int to);
// Before the wait: every sprite button on its first cell and shown, text buttons in the link
// colour, the default descriptor when a button uses descriptors, choice buttons unlit.
void PrepareButtons(EngineState& st, bool withTextButtons);
void DrawChoiceButtons(EngineState& st);
// Shows what is pending in the dirty region at once.
void ShowPending(EngineState& st);

}  // namespace talemill
