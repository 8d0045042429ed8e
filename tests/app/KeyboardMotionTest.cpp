#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/KeyboardMotion.h"
#include "platform/Headless.h"
#include "world/Trigonometry.h"
#include "world/World.h"

namespace {

struct TickCase {
  const char* name;
  std::set<int> held;
  double angle;  // before the tick
  double expectedAngle;
  double expectedX, expectedY;  // from (1000, 1000)
};

void PrintTo(const TickCase& c, std::ostream* out) { *out << c.name; }

class KeyboardTickTest : public testing::TestWithParam<TickCase> {};

TEST_P(KeyboardTickTest, TurnsThenSteps) {
  const TickCase& c = GetParam();
  ResetWorld();
  PlayerX = 1000;
  PlayerY = 1000;
  PlayerAngle = c.angle;
  HeadlessWindow keys(1, 1);
  keys.HoldKeys(c.held);
  KeyboardTick(keys);
  EXPECT_EQ(PlayerAngle, c.expectedAngle);
  EXPECT_EQ(PlayerX, c.expectedX);
  EXPECT_EQ(PlayerY, c.expectedY);
}

const double kStep = 3.14159265358979 / 56;
const double kUp = 9.42477796076937 / 2;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTickTest,
    testing::Values(
        TickCase{"NoneLeavesEverything", {}, 7.5, 7.5, 1000, 1000},
        TickCase{"LeftWrapsBelowZero", {VK_LEFT}, 0.02, 6.247085438365477, 1000, 1000},
        TickCase{"RightWrapsAboveTwoPi", {VK_RIGHT}, 6.26, 0.032914561634522777, 1000, 1000},
        TickCase{"LeftWinsOverRight", {VK_LEFT, VK_RIGHT}, 1, 1 - kStep, 1000, 1000},
        TickCase{"TurnEndingOnTwoPiStays", {VK_RIGHT}, 6.28318530717958 - kStep, 6.28318530717958, 1000, 1000},
        TickCase{"ForwardFromTheResetHeading", {VK_UP}, kUp, kUp, 1000 + Cosine(kUp) * 20, 980},
        TickCase{"BackwardFromTheResetHeading", {VK_DOWN}, kUp, kUp, 1000 - Cosine(kUp) * 20, 1020},
        TickCase{"UpWinsOverDown", {VK_UP, VK_DOWN}, 0, 0, 1020, 1000},
        TickCase{"TurnComesBeforeTheStep", {VK_LEFT, VK_UP}, kStep, 0, 1020, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardTick, ForwardStepFromTheResetHeadingBarelyMovesX) {
  ResetWorld();
  PlayerAngle = kUp;
  HeadlessWindow keys(1, 1);
  keys.HoldKeys({VK_UP});
  KeyboardTick(keys);
  EXPECT_EQ(PlayerY, -20);
  EXPECT_NE(PlayerX, 0) << "the cosine of the heading is not exactly 0";
  EXPECT_NEAR(PlayerX, -9.2e-14, 1e-15);
}

TEST(KeyboardTick, WalksThroughWallsAndOffTheGrid) {
  ResetWorld();
  PlayerX = 127.5;
  PlayerY = 127.5;
  PlayerAngle = kUp;
  HeadlessWindow keys(1, 1);
  keys.HoldKeys({VK_UP});
  for (int tick = 0; tick < 1000; ++tick) KeyboardTick(keys);
  EXPECT_LT(PlayerY, -19000);
}

}  // namespace
