#pragma once
// What the player was shown, for the headless transcript. The text engine feeds each cell as it
// types it (inline codes never arrive; ruby readings are kept beside their bases) and each line
// end; a page is written as one line
//   {"t":…,"kind":"text","at":"page_wait|choice|button_wait|clear|exit","text":"…","ruby":[…]}
// at its page wait, before a choice or a button wait begins over it, when it is cleared without
// a page wait, or when the run ends with it on the screen. Each line holds the whole page as it then stands;
// a page is written again only when a character was typed on it since.
#include <string_view>

namespace talemill {

struct EngineState;

// One typed cell: into the ruby reading while one is read, else into the text (and, within a
// ruby base, into the base of the group the last ShownRubyOpen began).
void ShownCell(EngineState& st, std::string_view bytes, bool rubyBase, bool rubyReading);
void ShownRubyOpen(EngineState& st);
void ShownRubyClose(EngineState& st);
void ShownLineEnd(EngineState& st);

// Writes the "text" line when a character was typed since the last one.
void ReportShownText(EngineState& st, std::string_view at);
// ReportShownText(st, "clear"), then a new, empty page.
void ClearShownText(EngineState& st);

}  // namespace talemill
