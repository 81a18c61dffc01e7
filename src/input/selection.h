#pragma once
// The selection loop of the choices (`select` and its relatives) and of the system menus.
//
//   RunSelection(st, texts, column, line)
//     draws the texts as a list and waits until one is chosen; returns its index (0-based).
//     Outside a menu the list starts at the text window's column and line, each text on its
//     own lines (long ones wrap); the mouse lights the text under it, Up and Down move the
//     pointer from text to text, a click (or Space, Enter) chooses. A right click or Escape runs
//     the right-click action and the wait goes on, unless the action took the game elsewhere
//     (then -1); a wheel turn away from the player opens the backlog. 0 when a reset from the
//     menu bar is pending.
//     Inside a menu (BeginMenuLists, list_text.h) the texts are centred on the screen one menu
//     line apart, and a right click or Escape cancels (-1). Column and line are not used.
#include <string>
#include <vector>

namespace talemill {

struct EngineState;

int RunSelection(EngineState& st, const std::vector<std::string>& texts, int column, int line);

// The right-click action the system menu lends the selection, registered at start-up; it
// returns true when it took the game elsewhere (a right-click routine, a load, a reset).
// (The wheel opens the backlog through the engine's viewBacklog hook.)
void SetSelectionRightClickAction(EngineState& st, bool (*action)(EngineState&));

}  // namespace talemill
