#include "platform/KeyTimer.h"

#include <algorithm>

bool KeyTimer::TakeTick(Clock::time_point now) {
  if (now - last_ < kInterval) return false;
  // Due in the midst of a frame, the next is due an interval after this one
  // was, not after the frame, or 60 Hz frames would tick on every other one.
  last_ = now - last_ >= 2 * kInterval ? now : last_ + kInterval;
  return true;
}

int KeyTimer::MillisecondsToTick(Clock::time_point now) const {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(last_ + kInterval - now);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}
