/*
 * Gathers the typed cells of the current page as Shift-JIS bytes in st.text.shown and writes them
 * to the platform's transcript as UTF-8. Typing sets newCharacter and a report clears it, which
 * keeps an unchanged page from being written twice.
 */
#include "text/shown_text.h"

#include <string>
#include <vector>

#include "core/engine_state.h"
#include "platform/cp932.h"
#include "platform/json.h"
#include "platform/platform.h"

namespace talemill {

namespace {

ShownPage& Page(EngineState& st) { return st.text.shown; }

std::string RubyJson(const std::vector<ShownRuby>& groups) {
  std::string out = "[";
  for (const ShownRuby& g : groups) {
    // The opening bracket alone is size 1, so the first group gets no comma.
    if (out.size() > 1) out += ',';
    out += "{\"base\":" + platform::JsonString(platform::SjisToUtf8(g.base)) +
           ",\"reading\":" + platform::JsonString(platform::SjisToUtf8(g.reading)) + "}";
  }
  return out + "]";
}

}  // namespace

// A base cell goes into both the page text and its group; a reading goes only into the group and
// does not make the page count as changed.
void ShownCell(EngineState& st, std::string_view bytes, bool rubyBase, bool rubyReading) {
  ShownPage& p = Page(st);
  if (rubyReading) {
    if (!p.ruby.empty()) p.ruby.back().reading.append(bytes);
    return;
  }
  p.text.append(bytes);
  p.newCharacter = true;
  if (rubyBase && !p.ruby.empty()) p.ruby.back().base.append(bytes);
}

void ShownRubyOpen(EngineState& st) { Page(st).ruby.emplace_back(); }

void ShownRubyClose(EngineState& st) {
  ShownPage& p = Page(st);
  // A group without a reading is shown as plain text.
  if (!p.ruby.empty() && p.ruby.back().reading.empty()) p.ruby.pop_back();
}

void ShownLineEnd(EngineState& st) { Page(st).text += '\n'; }

void ReportShownText(EngineState& st, std::string_view at) {
  ShownPage& p = Page(st);
  if (!p.newCharacter) return;
  p.newCharacter = false;
  if (!st.platform) return;
  // Trailing line ends are cut from a copy, since later text on the page still needs them.
  std::string text = p.text;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  std::vector<platform::TranscriptField> fields = {{"at", std::string(at)}, {"text", platform::SjisToUtf8(text)}};
  if (!p.ruby.empty()) fields.push_back({"ruby", RubyJson(p.ruby), true});
  st.platform->Transcript("text", fields);
}

void ClearShownText(EngineState& st) {
  // Has to come before the reset, or text not yet reported would be lost.
  ReportShownText(st, "clear");
  Page(st) = ShownPage{};
}

}  // namespace talemill
