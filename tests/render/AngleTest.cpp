/*
 * Checks to the exact double that angles are brought between zero and a full turn by adding or
 * subtracting kTwoPi, one turn at a time.
 */
#include <gtest/gtest.h>

#include "render/Angles.h"

namespace {

TEST(NormaliseAngle, WrapsByWholeTurnsAndKeepsBothEnds) {
  struct Case {
    double in, out;
  } cases[] = {
      {0.02 - kPi / 56, 6.247085438365477},
      {6.26 + kPi / 56, 0.032914561634522777},
      {0, 0},
      {kTwoPi, kTwoPi},
      {-kTwoPi, 0},
      {3 * kTwoPi + 1, 3 * kTwoPi + 1 - kTwoPi - kTwoPi - kTwoPi},
      {-0.0, -0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseAngle(c.in), c.out) << "angle " << c.in;
}

}  // namespace
