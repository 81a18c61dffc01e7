/*
 * Puts a choice into the platform's transcript, with one entry when it is offered and one when it
 * ends, turning the option texts from Shift-JIS into UTF-8.
 */
#include "input/choice_record.h"

#include "core/engine_state.h"
#include "platform/cp932.h"
#include "platform/json.h"
#include "platform/platform.h"
#include "text/shown_text.h"

namespace talemill {

void RecordChoiceOffered(EngineState& st, const std::vector<std::string>& options) {
  ReportShownText(st, "choice");
  if (!st.platform) return;
  std::string list = "[";
  for (const std::string& o : options) {
    // The list is longer than its bracket only after the first option, so no options give "[]".
    if (list.size() > 1) list += ',';
    list += platform::JsonString(platform::SjisToUtf8(o));
  }
  list += ']';
  st.platform->Transcript("choice", {{"event", "offer"}, {"options", list, true}});
}

void RecordChoicePicked(EngineState& st, const std::vector<std::string>& options, int chosen) {
  if (!st.platform) return;
  // Checked before options is indexed; -1, as RunSelection returns for a cancel, ends here.
  if (chosen < 0 || chosen >= static_cast<int>(options.size())) {
    st.platform->Transcript("choice", {{"event", "abandon"}});
    return;
  }
  st.platform->Transcript("choice", {{"event", "pick"},
                                     {"chosen", std::to_string(chosen), true},
                                     {"option", platform::SjisToUtf8(options[static_cast<size_t>(chosen)])}});
}

}  // namespace talemill
