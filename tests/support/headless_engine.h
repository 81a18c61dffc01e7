#pragma once
// An engine wired as `talemill --headless` wires it, over a fresh test folder that is also its
// game folder, with the given timeline and its transcript in that folder.
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "platform/platform.h"

namespace talemill::test {

struct HeadlessEngine {
  std::unique_ptr<platform::Platform> backEnd;
  std::unique_ptr<EngineState> st;
};

// `name` is the folder under the test output (see MakeTestDir); `timeline` the headless input.
HeadlessEngine MakeHeadlessEngine(const std::string& name, const std::string& timeline);

}  // namespace talemill::test
