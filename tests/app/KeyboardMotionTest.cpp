/*
 * Checks what one KeyboardTick does to a pose for a set of held keys: first the turn, with its
 * wrap at two pi, then the step of 20 along the new heading. The table covers single keys,
 * opposite keys held together and the edges of the wrap. Two more tests show the tiny sideways
 * drift of the reset heading and that walls do not stop the player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/KeyboardMotion.h"
#include "platform/Keys.h"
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
  Pose player{1000, 1000, c.angle};
  KeyboardTick(HeldKeys::Of(c.held), player);
  // Compared exactly, with no tolerance, so even a change in the last bit of the arithmetic fails.
  EXPECT_EQ(player.angle, c.expectedAngle);
  EXPECT_EQ(player.x, c.expectedX);
  EXPECT_EQ(player.y, c.expectedY);
}

// The turn of one tick, about 0.0561. From 0.02 a left turn gives -0.0361, and adding two pi gives
// the 6.2471 in the table.
const double kStep = 3.14159265358979 / 56;
// The heading after a reset, three halves of pi: y falls by 20 a step.
const double kUp = 9.42477796076937 / 2;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTickTest,
    testing::Values(
        TickCase{"NoneLeavesEverything", {}, 7.5, 7.5, 1000, 1000},
        TickCase{"LeftWrapsBelowZero", {kArrowLeft}, 0.02, 6.247085438365477, 1000, 1000},
        TickCase{"RightWrapsAboveTwoPi", {kArrowRight}, 6.26, 0.032914561634522777, 1000, 1000},
        TickCase{"LeftWinsOverRight", {kArrowLeft, kArrowRight}, 1, 1 - kStep, 1000, 1000},
        TickCase{"TurnEndingOnTwoPiStays", {kArrowRight}, 6.28318530717958 - kStep, 6.28318530717958, 1000, 1000},
        TickCase{"ForwardFromTheResetHeading", {kArrowUp}, kUp, kUp, 1000 + Cosine(kUp) * 20, 980},
        TickCase{"BackwardFromTheResetHeading", {kArrowDown}, kUp, kUp, 1000 - Cosine(kUp) * 20, 1020},
        TickCase{"UpWinsOverDown", {kArrowUp, kArrowDown}, 0, 0, 1020, 1000},
        TickCase{"TurnComesBeforeTheStep", {kArrowLeft, kArrowUp}, kStep, 0, 1020, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardTick, ForwardStepFromTheResetHeadingBarelyMovesX) {
  // Starts at the origin because near 1000 neighbouring doubles lie about 1.1e-13 apart, too
  // coarse to show a drift of 9.2e-14.
  Pose player{.angle = kUp};
  KeyboardTick({kArrowUp}, player);
  EXPECT_EQ(player.y, -20);
  EXPECT_NE(player.x, 0) << "the cosine of the heading is not exactly 0";
  EXPECT_NEAR(player.x, -9.2e-14, 1e-15);
}

TEST(KeyboardTick, WalksThroughWallsAndOffTheGrid) {
  Pose player{127.5, 127.5, kUp};
  // 1000 steps of 20 lead to about 127.5 - 20000 = -19872.5, far above the grid's first row.
  for (int tick = 0; tick < 1000; ++tick) KeyboardTick({kArrowUp}, player);
  EXPECT_LT(player.y, -19000);
}

}  // namespace
