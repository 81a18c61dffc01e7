// Statement marks (the read history's bitmap, core/pending_work.h): the loop's fast path marks
// exactly the offsets, in exactly the order, at which the slow path starts a trip of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pending_work.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

// What one run saw. The loop's work functions take no context, so the run in progress is global.
struct Seen {
  std::vector<uint8_t> bits;  // the shared bitmap
  std::vector<int> calls;     // offsets the mark work was called with, in order
  std::vector<int> trips;     // offsets the slow path started a trip at, in order
};
Seen* g_seen = nullptr;

void MarkWork(EngineState&, int offset) {
  g_seen->calls.push_back(offset);
  const size_t byte = static_cast<size_t>(offset) / 8;
  if (offset >= 0 && byte < g_seen->bits.size()) g_seen->bits[byte] |= static_cast<uint8_t>(1u << (offset % 8));
}

// Pending work that stays pending: every statement takes the slow path, and its offset is noted.
void NoteTrip(EngineState& st) { g_seen->trips.push_back(st.ReadPos); }

enum class Path { Fast, Slow, SlowWithMarks };

Seen Play(const std::string& script, Path path) {
  Seen seen;
  g_seen = &seen;
  auto st = MakeScriptEngine(script);
  seen.bits.assign(script.size() / 8, 0);
  if (path != Path::Slow) ShareStatementMarks(*st, seen.bits.data(), seen.bits.size(), MarkWork);
  if (path != Path::Fast) {
    RegisterPendingWork(*st, PendingWork::Traps, NoteTrip);
    SetPendingWork(*st, PendingWork::Traps);
  }
  const RunResult r = RunCatchingExit(*st, [&] {
    ExecuteScript(*st, ExecMode::Define);
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  });
  EXPECT_FALSE(st->fatal) << st->title << ": " << st->message;
  EXPECT_TRUE(r.exited);
  g_seen = nullptr;
  return seen;
}

// The slow path's trips as the mark work sees them: each offset within the bitmap the first time
// only (its bit is set then), an offset past the bitmap every time.
std::vector<int> FirstVisits(const std::vector<int>& trips, size_t bitmapBytes) {
  std::vector<bool> met(bitmapBytes * 8, false);
  std::vector<int> calls;
  for (int t : trips) {
    if (static_cast<size_t>(t) < met.size()) {
      if (met[static_cast<size_t>(t)]) continue;
      met[static_cast<size_t>(t)] = true;
    }
    calls.push_back(t);
  }
  return calls;
}

struct Case {
  const char* what;
  std::string game;
};

TEST(StatementMarks, TheFastPathMarksWhereTheSlowPathStartsATrip) {
  const std::string text = "\x82\xa0\x82\xa2\x82\xa4@";  // a display line (skipped: no text engine)
  const Case cases[] = {
      {"plain statements, separators, blanks, tabs and comments",
       "mov %1,1:mov %2,2 : add %1,%2  \n\t  mov %3,3 ;a comment\n\n~mov %4,4~:~\n"},
      {"a jump into the middle of a line, to a label followed by a statement",
       "goto *mid\nmov %1,1:mov %2,2\n*mid  mov %3,3:mov %4,4\nmov %5,5\n"},
      {"a jump over the marker to the middle of a line", "mov %1,1:jumpf\nmov %2,2\nmov %3,3:~mov %4,4:mov %5,5\n"},
      {"a subroutine returning to the middle of its line",
       "gosub *sub:mov %1,1 : gosub *sub:mov %2,2\n" + text + "\ngoto *after\n*sub\nmov %9,9:return\n*after\n"},
      {"a loop with a condition and display lines",
       "for %0=1 to 30\nif %0 mod 3 == 0 add %1,%0:mov %2,%0\n" + text + "\nnext\n"},
      {"a loop long enough for the pump's count to end a run of plain statements",
       "for %0=1 to 5000:add %1,1:add %2,1\nnext\n"},
      {"statements after the bitmap's last byte", "mov %1,1\nmov %2,2:mov %3,3:mov %4,4"},
  };
  for (const Case& c : cases) {
    const std::string script = "*define\nmov %8,8 : mov %7,7\ngame\n*start\n" + c.game + "\nend\n";
    const Seen slow = Play(script, Path::Slow);
    const Seen fast = Play(script, Path::Fast);
    const Seen both = Play(script, Path::SlowWithMarks);
    ASSERT_FALSE(slow.trips.empty()) << c.what;
    EXPECT_EQ(fast.calls, FirstVisits(slow.trips, script.size() / 8)) << c.what;
    EXPECT_EQ(both.calls, fast.calls) << c.what;
    EXPECT_EQ(fast.bits, both.bits) << c.what;
  }
}

TEST(StatementMarks, NoBitmapNoWork) {
  Seen seen;
  g_seen = &seen;
  auto st = MakeScriptEngine("*define\nmov %1,1:mov %2,2\ngame\n");
  ShareStatementMarks(*st, nullptr, 0, MarkWork);  // a script shorter than 8 bytes has no bitmap
  ExecuteScript(*st, ExecMode::Define);
  ShareStatementMarks(*st, seen.bits.data(), 4, MarkWork);
  DropStatementMarks(*st);
  st->ReadPos = 0;
  ExecuteScript(*st, ExecMode::Define);
  EXPECT_TRUE(seen.calls.empty());
  EXPECT_EQ(st->script.numVars[2], 2);
  g_seen = nullptr;
}

}  // namespace
}  // namespace talemill::test
