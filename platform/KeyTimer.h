#pragma once
// The window's 20 ms key timer on a steady clock: a tick is due once at least
// an interval has passed since the last one was due. Ticks stay an interval
// apart however the frames fall, so frames of 16.7 ms still give 50 ticks a
// second; ticks missed while the loop was busy or asleep are not made up: at
// most one is due at a time, and after a long pause the count starts again.
#include <chrono>

class KeyTimer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{20};

  explicit KeyTimer(Clock::time_point start) : last_(start) {}
  // True when a tick is due at now.
  bool TakeTick(Clock::time_point now);
  // Whole milliseconds from now until the next tick is due, rounded up so that
  // a sleep of that length ends with the tick due; 0 when it is due already.
  int MillisecondsToTick(Clock::time_point now) const;

 private:
  Clock::time_point last_;
};
