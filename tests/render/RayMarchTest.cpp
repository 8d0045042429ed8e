/*
 * Pins down the ray march at two levels. CastRayStep is tried alone, from given offsets within a
 * cell to the first cell edge in the ray's direction, and then MarchRay is run over small maps,
 * repeating such steps until a wall, the grid's edge, a step with no case or the step limit ends
 * it. Doubles are compared exactly, so a change in the order of the arithmetic can fail a case
 * even when the picture would look the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/Angles.h"
#include "render/RayMarch.h"
#include "tests/support/InlineMap.h"
#include "world/World.h"

namespace {

// The edge a step reaches sets the colour: red for the bottom, green for the top, blue for the
// right, yellow for the left.
constexpr Colour kRed = MakeColour(255, 0, 0);
constexpr Colour kGreen = MakeColour(0, 255, 0);
constexpr Colour kBlue = MakeColour(0, 0, 255);
constexpr Colour kYellow = MakeColour(255, 255, 0);

// Put in both step outputs before the call, so that a step with no case can be seen to leave them
// unwritten.
constexpr double kSentinel = -777;

// The inputs of one step and everything it may write. When applies is false, the steps keep the
// sentinel and the cell stays at (10, 10).
struct StepCase {
  const char* name;
  double offsetX, offsetY, angle;
  bool applies;
  double stepX, stepY;
  int cellX, cellY;  // from (10, 10)
  Colour colour;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// A grid of 255-wide cells, all wall 0.
CellGrid LoadedSizeGrid() {
  CellGrid grid;
  grid.tileWidth = grid.tileHeight = 255;
  return grid;
}

class CastRayStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(CastRayStepTest, TakesTheFirstBoundaryCaseThatApplies) {
  const StepCase& c = GetParam();
  double stepX = kSentinel, stepY = kSentinel;
  std::int32_t cellX = 10, cellY = 10;
  // An arbitrary start value: the case that finds no edge expects 0, so the colour is reset even
  // when the steps and the cell are left alone.
  Colour colour = 12345;
  EXPECT_EQ(CastRayStep(LoadedSizeGrid(), c.offsetX, c.offsetY, stepX, stepY, cellX, cellY, c.angle, colour), c.applies);
  // The comparison is by value, and 0.0 equals -0.0, so the signs of the zeros in the table are
  // not enforced.
  EXPECT_EQ(stepX, c.stepX);
  EXPECT_EQ(stepY, c.stepY);
  EXPECT_EQ(cellX, c.cellX);
  EXPECT_EQ(cellY, c.cellY);
  EXPECT_EQ(colour, c.colour);
}

// A step to the right is 255 minus the offset: 155 from offset 100, and 355 from -100. Only one
// cell index moves per step, even on a tie: from (100, 100) at a quarter of pi both edges are 155
// away, the bottom is taken, and the cell becomes (10, 11) rather than (11, 11).
INSTANTIATE_TEST_SUITE_P(
    Cases, CastRayStepTest,
    testing::Values(
        StepCase{"DiagonalTakesBottomBeforeRight", 100, 100, kPi / 4, true, 154.99999999999974, 155, 10, 11, kRed},
        StepCase{"AlongXTakesRight", 100, 100, 0, true, 155, 0, 11, 10, kBlue},
        StepCase{"PiOnTopEdgeIsZeroTopStep", 100, 0, kPi, true, 0, -0.0, 10, 9, kGreen},
        StepCase{"PiOnLeftEdgeIsZeroLeftStep", 0, 100, kPi, true, -0.0, 0, 9, 10, kYellow},
        StepCase{"ZeroOnBottomEdgeIsZeroBottomStep", 100, 255, 0, true, 0, 0, 10, 11, kRed},
        StepCase{"CornerTakesTheHorizontalEdge", 0, 0, kPi * 5 / 4, true, -0.0, -0.0, 10, 9, kGreen},
        StepCase{"StraightUpAlongLeftEdgeFindsNoCase", 0, 100, kThreeHalvesPi, false, kSentinel, kSentinel, 10, 10, 0},
        StepCase{"NegativeOffsetStepsToTheRightEdge", -100, 127, 0, true, 355, 0, 11, 10, kBlue},
        StepCase{"TwoPiIsNotQuiteAlongX", 100, 100, kTwoPi, true, 155, -1.0016376361482037e-12, 11, 10, kBlue}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected result is a braced list in the order of the result's fields: end point, cell,
// offsets, colour, hit.
struct MarchCase {
  const char* name;
  std::vector<std::string> rows;
  double startX, startY, angle;
  MarchResult expected;
};

void PrintTo(const MarchCase& c, std::ostream* out) { *out << c.name; }

class MarchRayTest : public testing::TestWithParam<MarchCase> {};

TEST_P(MarchRayTest, EndsWhereTheRulesSay) {
  const MarchCase& c = GetParam();
  const MarchResult r = MarchRay(LoadRows(c.rows).grid, c.startX, c.startY, c.angle);
  const MarchResult& e = c.expected;
  EXPECT_EQ(r.endX, e.endX);
  EXPECT_EQ(r.endY, e.endY);
  EXPECT_EQ(r.cellX, e.cellX);
  EXPECT_EQ(r.cellY, e.cellY);
  EXPECT_EQ(r.offsetX, e.offsetX);
  EXPECT_EQ(r.offsetY, e.offsetY);
  EXPECT_EQ(r.caseColour, e.caseColour);
  EXPECT_EQ(r.hit, e.hit);
}

// Wide enough that sixteen steps to the right from column 0 stay inside the grid.
const std::string kOpenRow(256, ' ');

// The offsets in a result are those the last step started from, not those of the end point. In
// TwoStepsToAWall the first step is 255 - 127 = 128, to 510.5, which rounds to 510 and offset 0;
// the second is 255, to 765.5 in cell 3. The cell advances once per step whatever the step's
// length, so sixteen steps reach cell 16 while x 2804.5 still lies in column 10. Only that case
// expects hit to be false: leaving the grid and finding no case both count as hits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarchRayTest,
    testing::Values(
        // 382.5 rounds to 382: the start offsets are (127, 127).
        MarchCase{"TwoStepsToAWall", {"1111", "1  1"}, 382.5, 382.5, 0, {765.5, 382.5, 3, 1, 0, 127, kBlue, true}},
        MarchCase{"StartInAWallStillSteps", {"1111", "11 1"}, 382.5, 382.5, 0, {510.5, 382.5, 2, 1, 127, 127, kBlue, true}},
        // 510.5 rounds to 510, 765.5 to 766, 1019.5 to 1020, 1274.5 to 1274, 1275.5 to 1276:
        // steps of 128, 255, 254, 255, 1 and 254, the cell running one ahead of the point.
        MarchCase{"HalvesToEvenPutTheCellAhead", {"11111111", "1      1"}, 382.5, 382.5, 0,
                  {1529.5, 382.5, 7, 1, 1, 127, kBlue, true}},
        MarchCase{"SixteenStepsThroughOpenFloor", {kOpenRow, kOpenRow}, 127.5, 127.5, 0,
                  {2804.5, 127.5, 16, 0, 254, 128, kBlue, false}},
        MarchCase{"LeavesThroughTheTop", {"   "}, 382.5, 127.5, kThreeHalvesPi,
                  {382.49999999999966, -0.5, 1, -1, 127, 128, kGreen, true}},
        MarchCase{"LeavesThroughTheRight", {std::string(255, ' ') + " "}, 255 * 255 + 127.5, 127.5, 0,
                  {65280.5, 127.5, 256, 0, 127, 128, kBlue, true}},
        // Outside the grid no cell is read, but the pass still takes its one step.
        MarchCase{"StartOutsideTheGrid", {" "}, -300, 127.5, kPi, {-255, 127.49999999999986, -2, 0, -45, 128, kYellow, true}},
        MarchCase{"NegativeStartRoundsTowardZero", {" "}, -100.3, 127.5, 0,
                  {254.7, 127.5, 1, 0, -100, 128, kBlue, true}},
        MarchCase{"NoCaseEndsWithoutMoving", {"11", "1  1", "1  1"}, 255, 382.5, kThreeHalvesPi,
                  {255, 382.5, 1, 1, 0, 127, 0, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// 3e9 exceeds the largest signed 32-bit integer, 2147483647, and must raise instead of wrapping
// round to some cell inside the grid.
TEST(MarchRay, PointsBeyondThirtyTwoBitsRaise) {
  EXPECT_THROW(MarchRay(LoadedSizeGrid(), 3e9, 100, 0), RuntimeError);
}

}  // namespace
