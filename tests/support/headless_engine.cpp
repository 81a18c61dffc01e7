/*
 * Wires an engine to the headless back end for tests, writing the timeline file before the back
 * end that is given its path is created.
 */
#include "headless_engine.h"

#include <gtest/gtest.h>

#include "shell/shell.h"
#include "test_support.h"

namespace talemill::test {

HeadlessEngine MakeHeadlessEngine(const std::string& name, const std::string& timeline) {
  HeadlessEngine e;
  const std::string dir = MakeTestDir(name);
  platform::Options o;
  o.headless = true;
  o.transcriptFile = dir + "/transcript.jsonl";
  o.timelineFile = dir + "/timeline.txt";
  WriteFile(o.timelineFile, timeline);
  std::string error;
  e.backEnd = platform::CreateHeadless(o, error);
  EXPECT_TRUE(e.backEnd) << error;
  e.st = std::make_unique<EngineState>();
  // This borrowed pointer outlives the return, since moving `backEnd` leaves the platform object
  // where it is.
  e.st->platform = e.backEnd.get();
  e.st->shell.gameDir = dir;
  InstallEngine(*e.st);
  return e;
}

}  // namespace talemill::test
