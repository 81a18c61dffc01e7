/*
 * Drives the headless back end on its virtual clock and checks events, timer, message boxes,
 * frames and time limit to the exact millisecond. Make writes the timeline and creates the
 * platform; a test then moves time with SleepMs and empty polls and compares what arrives. Tests
 * of the transcript and the exit frame call Finish before they read the files. Work charged to the
 * platform counts towards the time limit but leaves the clock where it is.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/exit.h"
#include "core/surface.h"
#include "platform/platform.h"
#include "test_support.h"

namespace talemill::platform {
namespace {

using test::MakeTestDir;
using test::ReadFile;
using test::WriteFile;

// The folder is kept so that a test can read the files the platform wrote there; Transcript reads
// the file anew at each call.
struct Headless {
  std::string dir;
  std::unique_ptr<Platform> p;
  std::string Transcript() const { return ReadFile(dir + "/transcript.jsonl"); }
};

// The fixed seed and date make runs repeatable, and the clock test reads both back. The default
// limit is ten minutes of virtual time.
Headless Make(const std::string& name, const std::string& timeline, uint64_t maxMs = 600000) {
  Headless h;
  h.dir = MakeTestDir("headless/" + name);
  Options o;
  o.headless = true;
  o.transcriptFile = h.dir + "/transcript.jsonl";
  o.framesDir = h.dir + "/frames";
  o.maxMs = maxMs;
  o.seed = 77;
  o.date = "2010-05-06 07:08:09";
  // Without a timeline the option stays unset, and the run gets no scripted input.
  if (!timeline.empty()) {
    o.timelineFile = h.dir + "/timeline.txt";
    WriteFile(o.timelineFile, timeline);
  }
  std::string error;
  h.p = CreateHeadless(o, error);
  EXPECT_TRUE(h.p) << error;
  return h;
}

TEST(HeadlessClock, SleepAndEmptyPollsAdvanceIt) {
  Headless h = Make("clock", "");
  Platform& p = *h.p;
  EXPECT_EQ(p.NowMs(), 0u);
  p.SleepMs(25);
  EXPECT_EQ(p.NowMs(), 25u);
  p.SleepMs(0);
  p.SleepMs(-4);
  EXPECT_EQ(p.NowMs(), 25u);
  Event ev;
  // A poll that finds nothing costs 1 ms, so a loop that just polls still moves time on: 25 + 2 =
  // 27.
  EXPECT_FALSE(p.PollEvent(ev));
  EXPECT_FALSE(p.PollEvent(ev));
  EXPECT_EQ(p.NowMs(), 27u);
  EXPECT_EQ(p.RandomSeed(), 77u);
  EXPECT_EQ(p.Now().year, 2010);
  EXPECT_EQ(p.Now().second, 9);
}

TEST(HeadlessClock, TimelineEventsArriveWhenTheClockReachesThem) {
  // A plus sign counts from the line before: the key comes at 10 + 5 = 15, the wheel at 15 + 0 =
  // 15, and the text at 20 from the start.
  Headless h = Make("events", "10 click 5 6\n+5 key Space\n+0 wheel 2\n20 char \xE3\x81\x82\n");
  Platform& p = *h.p;
  Event ev;
  // The tenth poll starts at 9, finds nothing and moves the clock to 10; the click due then comes
  // with the next poll.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(p.PollEvent(ev)) << i;
  EXPECT_EQ(p.NowMs(), 10u);
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, EventType::MouseDown);
  EXPECT_EQ(ev.x, 5);
  EXPECT_EQ(ev.y, 6);
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, EventType::MouseUp);
  EXPECT_EQ(ev.button, MouseButton::Left);
  EXPECT_EQ(p.NowMs(), 10u);  // polls that deliver cost nothing
  // The clock jumps from 10 to 110, past the remaining lines. Their events are not lost but wait
  // and come in order.
  p.SleepMs(100);
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, EventType::KeyDown);
  EXPECT_EQ(ev.key, Key::Space);
  // The held state follows the events delivered, not the clock: the release is already due but has
  // not been polled yet.
  EXPECT_TRUE(p.KeyHeld(Key::Space));
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, EventType::KeyUp);
  EXPECT_FALSE(p.KeyHeld(Key::Space));
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, EventType::Wheel);
  // Two notches of 120 each.
  EXPECT_EQ(ev.wheel, 240);
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, EventType::Text);
  EXPECT_EQ(ev.text, "\xE3\x81\x82");
  EXPECT_FALSE(p.PollEvent(ev));
}

TEST(HeadlessClock, TimerEvery30MsOnceShownAndEnabled) {
  Headless h = Make("timer", "");
  Platform& p = *h.p;
  Event ev;
  p.SetTimerEnabled(true);  // not yet shown: no timer
  p.SleepMs(100);
  EXPECT_FALSE(p.PollEvent(ev));
  p.ShowWindow();
  // Enabling the timer before the window was shown had no lasting effect, so it is enabled again.
  // The sleep and one empty poll brought the clock to 101, hence the first tick at 131.
  p.SetTimerEnabled(true);  // at 101: ticks at 131, 161, ...
  std::vector<uint64_t> ticks;
  // Empty polls take the clock forward 1 ms at a time, and a poll that delivers a tick does not
  // move it, so the times noted are exact.
  while (p.NowMs() < 200) {
    if (p.PollEvent(ev) && ev.type == EventType::Timer) ticks.push_back(p.NowMs());
  }
  EXPECT_EQ(ticks, (std::vector<uint64_t>{131, 161, 191}));
  p.SleepMs(100);  // 200 -> 300: one tick, not three
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, EventType::Timer);
  EXPECT_FALSE(p.PollEvent(ev));
  p.SetTimerEnabled(false);
  p.SleepMs(100);
  EXPECT_FALSE(p.PollEvent(ev));
}

TEST(HeadlessBoxes, AnswersFromTheTimelineElseTheFirstButton) {
  Headless h = Make("boxes", "5 answer no\n5 answer cancel\n5 answer yes\n");
  Platform& p = *h.p;
  p.SleepMs(5);
  // Answers due by now count even before they are polled.
  EXPECT_EQ(p.MessageBox("終了確認", "終了しますか？", BoxButtons::YesNo, BoxIcon::Question), BoxAnswer::No);
  EXPECT_EQ(p.MessageBox("t", "x", BoxButtons::OkCancel, BoxIcon::None), BoxAnswer::Cancel);
  EXPECT_EQ(p.MessageBox("t", "x", BoxButtons::OkCancel, BoxIcon::None), BoxAnswer::Ok);  // "yes" fitted
  // The three answers are used up, so the first button, Yes, is taken.
  EXPECT_EQ(p.MessageBox("t", "x", BoxButtons::YesNo, BoxIcon::None), BoxAnswer::Yes);
  EXPECT_EQ(p.MessageBox("a\"b", "1\n2", BoxButtons::Ok, BoxIcon::Error), BoxAnswer::Ok);
  p.Finish(1);
  p.Finish(0);  // only once
  // The time stays at 5 because boxes take no virtual time. Titles and texts come out as UTF-8,
  // with quotes and line breaks escaped, and the second Finish adds no line.
  EXPECT_EQ(h.Transcript(),
            "{\"t\":5,\"kind\":\"box\",\"title\":\"\xE7\xB5\x82\xE4\xBA\x86\xE7\xA2\xBA\xE8\xAA\x8D\",\"text\":"
            "\"\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F\","
            "\"buttons\":\"yesno\",\"answer\":\"no\"}\n"
            "{\"t\":5,\"kind\":\"box\",\"title\":\"t\",\"text\":\"x\",\"buttons\":\"okcancel\",\"answer\":\"cancel\"}\n"
            "{\"t\":5,\"kind\":\"box\",\"title\":\"t\",\"text\":\"x\",\"buttons\":\"okcancel\",\"answer\":\"ok\"}\n"
            "{\"t\":5,\"kind\":\"box\",\"title\":\"t\",\"text\":\"x\",\"buttons\":\"yesno\",\"answer\":\"yes\"}\n"
            "{\"t\":5,\"kind\":\"box\",\"title\":\"a\\\"b\",\"text\":\"1\\n2\",\"buttons\":\"ok\",\"answer\":\"ok\"}\n"
            "{\"t\":5,\"kind\":\"exit\",\"code\":1}\n");
}

TEST(HeadlessFrames, SnapAndExitWriteTheScreen) {
  Headless h = Make("frames", "3 snap early\n");
  Platform& p = *h.p;
  p.SetScreenSize(4, 2);
  Event ev;
  while (p.NowMs() < 5) p.PollEvent(ev);  // no surface yet: a black picture of the screen size
  Surface screen;
  ResizeSurface(screen, 4, 2);
  FillSurface(screen, 0x102030);
  // The colour bytes of a surface pixel start with blue: 0xFF replaces the 0x30 of 0x102030.
  screen.Row(1)[0] = 0xFF;  // bottom-left pixel blue
  p.SetScreenSurface(&screen);
  p.Finish(0);
  test::RgbImage early, exit;
  ASSERT_TRUE(test::ReadPng(h.dir + "/frames/early.png", early));
  EXPECT_EQ(early.width, 4);
  // 4 x 2 pixels of 3 bytes are 24 bytes, all black.
  EXPECT_EQ(early.rgb, std::vector<uint8_t>(24, 0));
  ASSERT_TRUE(test::ReadPng(h.dir + "/frames/exit.png", exit));
  ASSERT_EQ(exit.width, 4);
  ASSERT_EQ(exit.height, 2);
  EXPECT_EQ(exit.rgb[0], 0x10);
  EXPECT_EQ(exit.rgb[1], 0x20);
  EXPECT_EQ(exit.rgb[2], 0x30);
  // A row of the picture takes 4 * 3 = 12 bytes, so index 12 is the first pixel of the bottom row.
  EXPECT_EQ(exit.rgb[12 + 0], 0x10);  // bottom-left: blue written over 0x30
  EXPECT_EQ(exit.rgb[12 + 2], 0xFF);
}

TEST(HeadlessClock, TimeLimitCallsTheHandlerOnce) {
  Headless h = Make("timeout", "");
  Platform& p = *h.p;
  int calls = 0;
  p.SetTimeLimitHandler([&] {
    ++calls;
    // The exception leaves through SleepMs and is what ends the endless loop below.
    throw EngineExit{kExitTimeLimit};
  });
  int code = -1;
  try {
    for (;;) p.SleepMs(7);
  } catch (const EngineExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, kExitTimeLimit);
  EXPECT_EQ(calls, 1);
  p.Finish(kExitTimeLimit);
  // Steps of 7 do not hit 600000 (599998, then 600005), yet the records show the limit itself.
  EXPECT_EQ(h.Transcript(), "{\"t\":600000,\"kind\":\"timeout\",\"max_ms\":600000}\n"
                            "{\"t\":600000,\"kind\":\"exit\",\"code\":3}\n");
}

// Runs `step` until the time limit ends the run; the virtual time it then reads.
uint64_t VirtualTimeAtLimit(Platform& p, const std::function<void()>& step) {
  p.SetTimeLimitHandler([] { throw EngineExit{kExitTimeLimit}; });
  uint64_t before = 0;
  try {
    for (;;) {
      // Read before the step, because the step that reaches the limit throws. The result is the
      // time at which that last step began.
      before = p.NowMs();
      step();
    }
  } catch (const EngineExit&) {
  }
  return before;
}

TEST(HeadlessClock, CountedWorkReachesTheLimitWithoutMovingTheClock) {
  Headless h = Make("counted_work", "", 1000);
  Platform& p = *h.p;
  int steps = 0;
  EXPECT_EQ(VirtualTimeAtLimit(p, [&] {
              ++steps;
              p.ChargeWork(10);
            }),
            0u);
  // 100 steps of 10 make the limit of 1000, while the clock still read 0 when the last one began.
  EXPECT_EQ(steps, 100);
  p.Finish(kExitTimeLimit);
  EXPECT_EQ(h.Transcript(), "{\"t\":1000,\"kind\":\"timeout\",\"max_ms\":1000}\n"
                            "{\"t\":1000,\"kind\":\"exit\",\"code\":3}\n");
}

TEST(HeadlessClock, WorkAndVirtualTimeAddUp) {
  Headless h = Make("work_and_time", "", 1000);
  Platform& p = *h.p;
  p.ChargeWork(600);
  EXPECT_EQ(p.NowMs(), 0u);
  // The 600 of work leave 400 ms of sleep before the limit, so the last step begins before 400.
  EXPECT_LT(VirtualTimeAtLimit(p, [&] { p.SleepMs(1); }), 400u);
}

TEST(CreateHeadless, RefusesABadTimeline) {
  const std::string dir = MakeTestDir("headless/bad_timeline");
  WriteFile(dir + "/t.txt", "10 click 1 2\n20 fly\n");
  Options o;
  o.timelineFile = dir + "/t.txt";
  std::string error;
  EXPECT_FALSE(CreateHeadless(o, error));
  EXPECT_NE(error.find("line 2: unknown action \"fly\""), std::string::npos) << error;
  o.timelineFile = dir + "/missing.txt";
  EXPECT_FALSE(CreateHeadless(o, error));
}

}  // namespace
}  // namespace talemill::platform
