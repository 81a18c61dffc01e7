/*
 * Checks that RunProcess refuses to start on a folder whose instance lock is already held. The
 * test takes the lock itself in place of a first engine, catches the EngineExit and compares the
 * whole transcript, so a further recorded line would fail it too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_state.h"
#include "core/exit.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "test_support.h"

namespace talemill::test {
namespace {

TEST(RunProcess, ASecondEngineOnTheSameFolderIsRefused) {
  const std::string dir = MakeTestDir("process_entry/second");
  platform::Options o;
  o.headless = true;
  o.gameDir = dir;
  o.transcriptFile = dir + "/transcript.jsonl";
  std::string error;
  auto backEnd = platform::CreateHeadless(o, error);
  ASSERT_TRUE(backEnd) << error;
  auto st = std::make_unique<EngineState>();
  st->platform = backEnd.get();
  InstallEngine(*st);

  int running = -1;
  // The lock must be held before RunProcess is called, and on the same folder as o.gameDir.
  ASSERT_EQ(platform::AcquireInstanceLock(dir, running), platform::InstanceLockResult::Acquired);
  // Stays -1 if RunProcess returns instead of throwing, which fails the check below.
  int code = -1;
  try {
    RunProcess(*st, o);
  } catch (const EngineExit& exit) {
    code = exit.code;
  }
  platform::ReleaseInstanceLock(running);
  EXPECT_EQ(code, kExitFatal);
  // "起動エラー" / "同時に二つ実行しないでください", then the exit line.
  EXPECT_EQ(ReadFile(o.transcriptFile),
            "{\"t\":0,\"kind\":\"box\",\"title\":\"\xE8\xB5\xB7\xE5\x8B\x95\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\","
            "\"text\":\"\xE5\x90\x8C\xE6\x99\x82\xE3\x81\xAB\xE4\xBA\x8C\xE3\x81\xA4\xE5\xAE\x9F\xE8\xA1\x8C\xE3\x81"
            "\x97\xE3\x81\xAA\xE3\x81\x84\xE3\x81\xA7\xE3\x81\x8F\xE3\x81\xA0\xE3\x81\x95\xE3\x81\x84\","
            "\"buttons\":\"ok\",\"answer\":\"ok\"}\n"
            "{\"t\":0,\"kind\":\"exit\",\"code\":1}\n");
}

}  // namespace
}  // namespace talemill::test
