#include <gtest/gtest.h>

#include "../script/script_test_engine.h"
#include "script/execute.h"
#include "shell/menu_links.h"
#include "talemill_version.h"

namespace talemill::test {
namespace {

// The about box shows the script language's version and, on the credit line, the build that
// `talemill --version` names, so a player can tell which engine runs; `versionstr` replaces both.
TEST(AboutBox, NamesTheBuildUnlessTheScriptSaysOtherwise) {
  auto st = MakeScriptEngine("*define\ngame\n*start\nend\n");
  EXPECT_EQ(VersionText(*st), "Talemill Version 2.82\nTalemill script engine " TALEMILL_VERSION);
  auto custom = MakeScriptEngine("*define\nversionstr \"A\",\"B\"\ngame\n*start\nend\n");
  ExecuteScript(*custom, ExecMode::Define);
  EXPECT_EQ(VersionText(*custom), "A\nB");
}

}  // namespace
}  // namespace talemill::test
