#include "platform/KeyTimer.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const KeyTimer::Clock::time_point kStart{std::chrono::seconds(1000)};

struct TimerCase {
  const char* name;
  microseconds sinceTick;
  bool due;
  int millisecondsToTick;
};

void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.name; }

class KeyTimerCases : public ::testing::TestWithParam<TimerCase> {};

TEST_P(KeyTimerCases, IsDueAfterTheIntervalAndSaysHowLongUntilThen) {
  const TimerCase& c = GetParam();
  KeyTimer timer(kStart);
  const auto now = kStart + c.sinceTick;
  EXPECT_EQ(timer.MillisecondsToTick(now), c.millisecondsToTick) << c.sinceTick.count() << " us after the tick";
  EXPECT_EQ(timer.TakeTick(now), c.due) << c.sinceTick.count() << " us after the tick";
}

INSTANTIATE_TEST_SUITE_P(
    Times, KeyTimerCases,
    ::testing::Values(TimerCase{.name = "JustTicked", .sinceTick = microseconds(0), .due = false, .millisecondsToTick = 20},
                      TimerCase{.name = "LessThanAMillisecondLeft", .sinceTick = microseconds(19'001), .due = false,
                                .millisecondsToTick = 1},
                      TimerCase{.name = "ExactlyDue", .sinceTick = milliseconds(20), .due = true, .millisecondsToTick = 0},
                      TimerCase{.name = "LongOverdue", .sinceTick = milliseconds(500), .due = true, .millisecondsToTick = 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A hidden window sleeps as long as the timer says and ticks on waking, a
// little late as a woken process is: every sleep must end with one tick, none
// with a spin of empty wake-ups or a second tick.
TEST(KeyTimer, SleepingUntilEachTickGivesOneTickPerSleep) {
  KeyTimer timer(kStart);
  auto now = kStart + microseconds(300);
  int ticks = 0;
  for (int sleep = 0; sleep < 50; ++sleep) {
    const int wait = timer.MillisecondsToTick(now);
    ASSERT_GT(wait, 0) << "sleep " << sleep << " would not sleep at all";
    now += milliseconds(wait) + microseconds(150);
    ASSERT_TRUE(timer.TakeTick(now)) << "sleep " << sleep << " ended before its tick";
    EXPECT_FALSE(timer.TakeTick(now)) << "two ticks at once after sleep " << sleep;
    ++ticks;
  }
  EXPECT_EQ(ticks, 50);
  // Each tick comes at most a millisecond and the lateness after the one before.
  EXPECT_LE(now - kStart, 50 * (milliseconds(21) + microseconds(150)));
}

// Ticks keep their 20 ms apart whatever the frames: a loop that asks once a
// frame, at 60 frames a second as a page's does, still ticks 50 times a second.
TEST(KeyTimer, FramesShorterThanTheIntervalStillTickAtItsRate) {
  KeyTimer timer(kStart);
  int ticks = 0;
  for (int frame = 1; frame <= 600; ++frame)
    if (timer.TakeTick(kStart + microseconds(frame * 16'667))) ++ticks;
  EXPECT_NEAR(ticks, 500, 1) << "ten seconds of frames";
}

// A loop held up for a long time gets one tick, not a burst that makes up for the missed ones.
TEST(KeyTimer, MissedTicksAreNotMadeUp) {
  KeyTimer timer(kStart);
  const auto late = kStart + milliseconds(200);
  EXPECT_TRUE(timer.TakeTick(late));
  EXPECT_FALSE(timer.TakeTick(late + milliseconds(19)));
  EXPECT_TRUE(timer.TakeTick(late + milliseconds(20)));
}

}  // namespace
