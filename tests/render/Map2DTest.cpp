/*
 * Checks the map view from the numbers behind it to the pixels on the surface. The first tests
 * call only ComputeMapRays and read the two edge rays and the readout text from a MapOverlay. The
 * frame tests then run DrawMap2D, which fills an overlay as well as the surface, on a grid whose
 * cells are shrunk to 4 pixels so that a pixel's cell follows from dividing by 4. The last test
 * moves one player through far-off positions while keeping the same surface and overlay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/Map2D.h"
#include "render/Angles.h"
#include "tests/support/InlineMap.h"
#include "platform/Backend.h"
#include "world/World.h"

namespace {

// A ray's colour tells which edge its last step reached: green the top, blue the right, yellow the
// left.
constexpr Colour kGreen = MakeColour(0, 255, 0);
constexpr Colour kBlue = MakeColour(0, 0, 255);
constexpr Colour kYellow = MakeColour(255, 255, 0);

// Dividing a whole number by 100 gives the same double as the two-decimal literal in the table, so
// the results can be compared with EXPECT_EQ and need no tolerance.
double Hundredths(double v) { return std::round(v * 100) / 100; }

// Rows 0..11 of a room whose open floor is cells (1, 1) to (10, 10).
const std::vector<std::string> kRoom = {
    "111111111111", "1          1", "1          1", "1          1", "1          1", "1          1",
    "1          1", "1          1", "1          1", "1          1", "1          1", "111111111111"};

// One player position, with the heading fixed by the test. Fields ending in 0 belong to ray 0 at
// the left edge of the view, those ending in 1 to ray 1 at the right edge.
struct OverlayCase {
  const char* name;
  std::vector<std::string> rows;
  double x, y;
  Colour colour0, colour1;
  double end0X, end0Y, end1X, end1Y;  // to two decimals
  const char* readout;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the struct.
void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.name; }

class MapRaysTest : public testing::TestWithParam<OverlayCase> {};

TEST_P(MapRaysTest, EdgeRaysEndWhereTheirMarchesStop) {
  const OverlayCase& c = GetParam();
  const World world = LoadRows(c.rows, {c.x, c.y, kThreeHalvesPi});
  MapOverlay overlay;
  ComputeMapRays(world.grid, world.player, overlay);
  // Asserted, not expected, because the march of a ray that was not marched has nothing worth
  // comparing.
  ASSERT_TRUE(overlay.rays[0].marched && overlay.rays[1].marched);
  const MarchResult &ray0 = overlay.rays[0].march, &ray1 = overlay.rays[1].march;
  EXPECT_EQ(ray0.caseColour, c.colour0);
  EXPECT_EQ(ray1.caseColour, c.colour1);
  EXPECT_EQ(Hundredths(ray0.endX), c.end0X);
  EXPECT_EQ(Hundredths(ray0.endY), c.end0Y);
  EXPECT_EQ(Hundredths(ray1.endX), c.end1X);
  EXPECT_EQ(Hundredths(ray1.endY), c.end1Y);
  EXPECT_EQ(overlay.readout, c.readout);
}

// In TenByTenRoom, ray 1 first steps 128 right to x 510.5, y 275.1. That point rounds to (510,
// 275), offsets (0, 20) in cell (2, 1), and the next step rises 20 to y 255.10 and meets the wall
// row. The readout "0 20" is thus the pair of offsets the last step started from. With no open
// neighbour the march ends after its first step, which leaves "127 127".
INSTANTIATE_TEST_SUITE_P(
    Cases, MapRaysTest,
    testing::Values(
        OverlayCase{"TenByTenRoom", kRoom, 382.5, 382.5, kYellow, kGreen, 255.5, 275.93, 534.34, 255.10, "0 20"},
        OverlayCase{"SingleOpenCell", {"111", "1 1", "111"}, 382.5, 382.5, kYellow, kBlue, 255.5, 275.93, 510.5,
                    275.1, "127 127"},
        OverlayCase{"PlayerInAWall", {"111", "111", "111"}, 382.5, 382.5, kYellow, kBlue, 255.5, 275.93, 510.5,
                    275.1, "127 127"},
        // Off the grid to the left: no cell is read and each march ends after its first step;
        // the negative offset of -400 makes ray 0 step right to the "left" edge.
        OverlayCase{"PlayerOutsideTheGrid", {" "}, -400, 127.5, kYellow, kGreen, -255, 249.17, -247.46, -0.5, "-145 128"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapRays, ReadoutBelongsToTheSecondRay) {
  // Ray 0 (up-left) meets the wall at once; ray 1 (up-right) crosses into open cell (2, 1).
  const World world = LoadRows({"111111", "1    1", "1    1", "111111"}, {382.5, 382.5, kThreeHalvesPi});
  MapOverlay overlay;
  ComputeMapRays(world.grid, world.player, overlay);
  const MarchResult& ray1 = overlay.rays[1].march;
  EXPECT_EQ(overlay.readout, std::to_string(static_cast<int>(ray1.offsetX)) + " " +
                                 std::to_string(static_cast<int>(ray1.offsetY)));
  // Ray 0 ends with x offset 127 and ray 1 with 0. Were they equal, the check above could not tell
  // which ray the readout came from.
  EXPECT_NE(overlay.rays[0].march.offsetX, ray1.offsetX);
}

// Cells 4 pixels wide show the whole 17 x 17 block on a small surface. Row 5
// holds the codes 0..15, below the readout; the player stands walled in on
// cell (8, 10) so that its rays stay inside that cell; cell (3, 12) is open.
class MapFrameTest : public testing::Test {
 protected:
  // The cell size is changed after loading, so the pose is already given in 4-pixel units: (33,
  // 41) lies in cell 33 / 4 = 8, 41 / 4 = 10. The 17 cells take 68 of the 80 pixels, which leaves
  // room to see that nothing is drawn beyond them.
  void SetUp() override {
    const std::string wall(17, '1');
    World world = LoadRows({wall, wall, wall, wall, wall, "0123456789ABCDEF1", wall, wall, wall, wall,
                            "11111111X11111111", wall, "111 1111111111111", wall, wall, wall, wall, wall},
                           {33, 41, kThreeHalvesPi});
    world.grid.tileWidth = world.grid.tileHeight = 4;
    SetSurfaceHeight(surface, 80);
    SetSurfaceWidth(surface, 80);
    DrawMap2D(surface, world.grid, world.player, overlay, BackendText());
  }
  Surface surface;
  MapOverlay overlay;
};

// Row 5 covers y 20 to 23. Pixels 20 and 23 belong to the outline, so only 21 and 22 show the
// fill, and likewise across each cell.
TEST_F(MapFrameTest, CellsAreFilledFromThePaletteInsideGreyOutlines) {
  const Colour grey = Palette16(7);
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(surface.At(code * 4 + 1, 21), Palette16(code)) << "code " << code;
    EXPECT_EQ(surface.At(code * 4 + 2, 22), Palette16(code)) << "code " << code;
    EXPECT_EQ(surface.At(code * 4, 20), grey);
    EXPECT_EQ(surface.At(code * 4 + 3, 23), grey) << "outlines include both corners";
  }
  EXPECT_EQ(surface.At(13, 49), kBackground) << "the empty cell (3, 12) is not filled";
  EXPECT_EQ(surface.At(16 * 4 + 1, 16 * 4 + 1), Palette16(1)) << "column and row 16 are drawn";
  EXPECT_EQ(surface.At(16 * 4 + 3, 16 * 4 + 3), grey);
  EXPECT_EQ(surface.At(17 * 4 + 1, 21), kBackground) << "column 17 is never drawn";
  EXPECT_EQ(surface.At(21, 17 * 4 + 1), kBackground) << "row 17 is never drawn";
}

// Cell (8, 10) starts at (32, 40), and its far corner, 3 pixels on, is included in the box. Pixel
// (36, 40) is already the first of cell (9, 10).
TEST_F(MapFrameTest, PlayerCellIsOutlinedInBlueAndItsPointInRed) {
  ASSERT_TRUE(overlay.boxDrawn);
  EXPECT_EQ(overlay.box[0], 32);
  EXPECT_EQ(overlay.box[1], 40);
  EXPECT_EQ(overlay.box[2], 35);
  EXPECT_EQ(overlay.box[3], 43);
  EXPECT_EQ(surface.At(35, 43), kPlayerCellColour);
  EXPECT_EQ(surface.At(32, 43), kPlayerCellColour);
  EXPECT_EQ(surface.At(36, 40), Palette16(7)) << "the next cell keeps its grey outline";
}

TEST(MapFrame, APlayerFarOffTheGridFailsNothing) {
  World world = LoadRows({"1X1"});
  Surface surface;
  SetSurfaceHeight(surface, 50);
  SetSurfaceWidth(surface, 50);
  MapOverlay overlay;
  // The first two positions fit in 32 bits, the last two do not, and 2e9 separates them. As the
  // overlay is reused, the flags set for 7e4 must be cleared again for 3e9. The box counts as
  // drawn even where it lies wholly off the surface.
  for (double x : {-1e5, 7e4, 3e9, -1e300}) {
    world.player.x = x;
    world.player.y = 127.5;
    DrawMap2D(surface, world.grid, world.player, overlay, BackendText());
    EXPECT_EQ(overlay.rays[1].marched, std::fabs(x) < 2e9) << x;
    EXPECT_EQ(overlay.boxDrawn, std::fabs(x) < 2e9) << x;
  }
}

}  // namespace
