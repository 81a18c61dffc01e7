#pragma once
// The transcript's lines for a choice the game offers (`select`, `selgosub`, `selnum`, `csel`):
//   {"t":…,"kind":"choice","event":"offer","options":["…",…]}  when it is offered, and
//   {"t":…,"kind":"choice","event":"pick","chosen":N,"option":"…"}  when option N (from 0) is
//   picked, or {"t":…,"kind":"choice","event":"abandon"} when the game went elsewhere first.
// The page under the choice is written first (text/shown_text.h).
#include <string>
#include <vector>

namespace talemill {

struct EngineState;

void RecordChoiceOffered(EngineState& st, const std::vector<std::string>& options);
// `chosen` out of range: abandoned.
void RecordChoicePicked(EngineState& st, const std::vector<std::string>& options, int chosen);

}  // namespace talemill
