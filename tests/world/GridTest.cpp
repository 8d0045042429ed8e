/*
 * Checks how a coordinate splits into a cell index and an offset, and that the grid starts as
 * zeros and refuses indexes outside 0..255. The split cases are a value table run through one
 * parameterised test; the grid cases catch RuntimeError to look at its fault.
 */
#include <gtest/gtest.h>

#include "world/World.h"

namespace {

struct CellCase {
  double p;
  std::int32_t index;
  double offset;
};

class CellIndexTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellIndexTest, RoundsBeforeTruncatingDivision) {
  const CellCase& c = GetParam();
  EXPECT_EQ(CellIndex(c.p, 255), c.index) << "p " << c.p;
  EXPECT_EQ(CellOffset(c.p, 255), c.offset) << "p " << c.p;
}

// The coordinate is rounded half to even, then divided: 382.5 becomes 382, which is cell 1 and
// offset 127, while 127.5 becomes 128. The index is not held to the grid: 65280 gives 256.
INSTANTIATE_TEST_SUITE_P(TileOf255, CellIndexTest,
                         testing::Values(CellCase{254.6, 1, 0.0}, CellCase{-10.0, 0, -10.0}, CellCase{127.5, 0, 128.0},
                                         CellCase{382.5, 1, 127.0}, CellCase{637.5, 2, 128.0},
                                         CellCase{892.5, 3, 127.0}, CellCase{-100.3, 0, -100.0},
                                         CellCase{-255.0, -1, 0.0}, CellCase{65280.0, 256, 0.0}));

TEST(CellIndex, ZeroTileSizeIsDivisionByZero) {
  EXPECT_THROW(CellIndex(10.0, 0), RuntimeError);
  EXPECT_THROW(CellOffset(10.0, 0), RuntimeError);
}

TEST(CellGrid, IndexesOutsideTheGridFailAndTouchNothing) {
  CellGrid grid;
  for (auto [x, y] : {std::pair{256, 0}, {0, 256}, {-1, 0}, {0, -1}}) {
    try {
      grid(x, y) = 7;
      ADD_FAILURE() << "no error at " << x << "," << y;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.fault(), RuntimeFault::OutOfRange);
    }
  }
  // A refused write must not have landed in some other cell either.
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x) ASSERT_EQ(grid(x, y), 0) << x << "," << y;
}

TEST(World, StartsAllWallWithNoCellSize) {
  const World world;
  EXPECT_EQ(world.grid.tileWidth, 0);
  EXPECT_EQ(world.grid.tileHeight, 0);
  EXPECT_EQ(world.grid(255, 255), 0);
  EXPECT_EQ(world.player.x, 0.0);
}

}  // namespace
