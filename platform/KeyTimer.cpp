#include "platform/KeyTimer.h"

#include <algorithm>

bool KeyTimer::TakeTick(Clock::time_point now) {
  if (now - last_ < kInterval) return false;
  last_ = now;
  return true;
}

int KeyTimer::MillisecondsToTick(Clock::time_point now) const {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(last_ + kInterval - now);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}
