/*
 * Tests the first-person view from the angles of its rays to its finished pixels. ComputeView3D or
 * DrawView3D fills a FirstPersonFrame with one record per ray, and the tests read there whether a
 * ray was marched, what it met and whether its column was drawn. Pixels are checked against a
 * second drawing: the same rays drawn one column at a time, or the same pose drawn into a fresh
 * surface. Some tests reuse one frame for several drawings, so results left from an earlier one
 * must not show through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/Angles.h"
#include "render/Map2D.h"
#include "render/View3D.h"
#include "platform/Backend.h"
#include "tests/render/FrameSurfaces.h"
#include "tests/support/InlineMap.h"
#include "world/World.h"

namespace {

class View3DTest : public testing::Test {
 protected:
  World world;
};

// The field of view is 100 degrees, centred on the heading: from 270 degrees the first ray lies at
// 220 (3.8397) and the last at 320 (5.5851). The extra ray makes 441 equal gaps, each 1.7453 / 441
// = 0.0039577 wide.
TEST_F(View3DTest, CastsOneRayMoreThanTheWidthAcrossTheFieldOfView) {
  world = LoadRows({"111", "1X1", "111"}, {382.5, 382.5, kThreeHalvesPi});
  Surface s = Sized(441, 329);
  FirstPersonFrame frame;
  ComputeView3D(s, world.grid, world.player, frame);
  ASSERT_EQ(frame.rays.size(), 442u);
  EXPECT_EQ(frame.rays.front().angle, 3.8397243543875215);
  EXPECT_EQ(frame.rays.back().angle, 5.585053606381849);
  EXPECT_EQ(frame.rays[1].angle, NormaliseAngle((kThreeHalvesPi - FieldOfView / 2) + 0.0039576627029349835));
  world.player = {382.5, 382.5, 0.1};
  ComputeView3D(s, world.grid, world.player, frame);
  // 0.1 - 0.8727 is about -0.7727, which wraps to about 5.51.
  EXPECT_EQ(frame.rays.front().angle, NormaliseAngle(0.1 - 0.8726646259971639)) << "wrapped into 0..2pi";
  EXPECT_GT(frame.rays.front().angle, 5);
}

TEST_F(View3DTest, ARayLeavingTheGridLeavesItsColumnBlack) {
  // On column 0's open cells, looking left: every ray steps into column -1.
  world = LoadRows({" ", " "}, {127.5, 255, kPi});
  Surface s = Sized(21, 15);
  FirstPersonFrame frame;
  DrawView3D(s, world.grid, world.player, frame);
  for (const FirstPersonRay& ray : frame.rays) {
    EXPECT_TRUE(ray.marched);
    // The march counts as done although it ended outside, so drawn must be what keeps the column
    // from being painted with a cell that does not exist.
    EXPECT_FALSE(CellGrid::Inside(ray.march.cellX, ray.march.cellY));
    EXPECT_FALSE(ray.drawn);
  }
  for (Colour pixel : s.pixels) ASSERT_EQ(pixel, kBackground);
}

// 255.3 rounds to 255, which is offset 0 in cell 1, so the left edge is no distance away and the
// first step already meets the wall in column 0. A distance of 0 must give the full surface height
// rather than a failed division.
TEST_F(View3DTest, ZeroLengthStepBesideAWallIsAFullHeightSlice) {
  world = LoadRows({"1111", "1  1", "1111"}, {255.3, 382.5, kPi});
  Surface s = Sized(101, 50);
  FirstPersonFrame frame;
  DrawView3D(s, world.grid, world.player, frame);
  int leftward = 0;
  for (std::size_t column = 0; column < frame.rays.size(); ++column) {
    const FirstPersonRay& ray = frame.rays[column];
    if (!(ray.angle > kHalfPi && ray.angle < kThreeHalvesPi)) continue;
    ++leftward;
    EXPECT_EQ(ray.distance, 0) << "column " << column;
    EXPECT_EQ(ray.slice.height, 50) << "column " << column;
    // There are 102 rays for 101 columns; the last has a record but no pixel to look at.
    if (column < 101) {
      EXPECT_EQ(s.At(static_cast<int>(column), 0), MakeColour(255, 0, 0));
    }
  }
  // The view spans 130 to 230 degrees, all of it leftward, so the filter in the loop must not have
  // skipped a single ray.
  EXPECT_EQ(leftward, 102);
}

TEST_F(View3DTest, OpenFloorAfterSixteenStepsIsDrawnGrey) {
  world = LoadRows({std::string(40, ' '), std::string(40, ' '), std::string(40, ' ')}, {127.5, 382.5, 0});
  Surface s = Sized(2, 200);  // the middle ray of three runs along the heading
  FirstPersonFrame frame;
  DrawView3D(s, world.grid, world.player, frame);
  const FirstPersonRay& middle = frame.rays[1];
  // The march gave up at its step limit without a wall, yet the column is still drawn from the
  // open cell it ended on.
  EXPECT_FALSE(middle.march.hit);
  ASSERT_TRUE(middle.drawn);
  const Colour grey = middle.slice.colour;
  // Grey means three equal colour bytes; the checks compare the lowest byte with the other two and
  // then rule out black.
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
  EXPECT_GT(grey & 0xFF, 0u);
}

TEST_F(View3DTest, RowByRowFrameEqualsColumnByColumnDrawing) {
  world = LoadRows({"1234567", "8     9", "A X   B", "C  1  D", "EF0 1  "});
  const struct {
    double x, y, angle;
  } poses[] = {{892.5, 637.5, 4.1}, {700.25, 900.75, 0.3}, {255.3, 382.5, kPi}, {-500, 300, 0.7},
               {1600, 1200, 3.3}, {892.5, 637.5, kThreeHalvesPi}};
  // Wide enough for long runs of identical rows, and one surface whose rows are wider than 4 KiB.
  for (auto [width, height] : {std::pair{57, 31}, {1, 1}, {8, 5}, {300, 200}, {1100, 40}}) {
    for (const auto& pose : poses) {
      world.player = {pose.x, pose.y, pose.angle};
      Surface s = Sized(width, height);
      // Starts from a colour the view does not draw, so a pixel the frame fails to write shows up
      // as a difference.
      std::fill(s.pixels.begin(), s.pixels.end(), 0xABCDEF);
      FirstPersonFrame frame;
      DrawView3D(s, world.grid, world.player, frame);
      const std::string where = std::to_string(width) + "x" + std::to_string(height) + " from " +
                                std::to_string(pose.x) + "," + std::to_string(pose.y) + " at " +
                                std::to_string(pose.angle);
      // Redraws from the rays this frame recorded, so it tests how the pixels are filled in, not
      // whether the rays are right.
      EXPECT_EQ(s.pixels, DrawnColumnByColumn(world.grid, width, height, frame).pixels) << where;
      // The program's own frames keep no rays; their pixels are the same.
      Surface drawn = Sized(width, height);
      DrawView3D(drawn, world.grid, world.player);
      EXPECT_EQ(drawn.pixels, s.pixels) << where;
    }
  }
}

TEST_F(View3DTest, SurfacesWithoutHeightOrWidthDrawNothingAndRaiseNothing) {
  world = LoadRows({"111", "1X1", "111"}, {382.5, 382.5, kThreeHalvesPi});
  FirstPersonFrame frame;
  // Rays depend only on the width, so all 31 are cast. None may reach the slice calculation, which
  // raises for a height of 0.
  Surface flat = Sized(30, 0);
  DrawView3D(flat, world.grid, world.player, frame);
  EXPECT_EQ(frame.rays.size(), 31u);
  for (const FirstPersonRay& ray : frame.rays) EXPECT_FALSE(ray.drawn);
  // Without a width there are no rays at all, not even the extra one, and the 31 left in the frame
  // by the flat surface must be gone.
  Surface narrow = Sized(0, 30);
  DrawView3D(narrow, world.grid, world.player, frame);
  EXPECT_TRUE(frame.rays.empty());
}

// MarchRay raises for a point beyond 32 bits, but here the failure must stay within each ray: the
// draw returns, marched is false and the background shows.
TEST_F(View3DTest, APlayerBeyondThirtyTwoBitsLeavesEveryColumnBlack) {
  world = LoadRows({"1X1"}, {1e12, 100, 1});
  Surface s = Sized(9, 9);
  FirstPersonFrame frame;
  DrawView3D(s, world.grid, world.player, frame);
  for (const FirstPersonRay& ray : frame.rays) EXPECT_FALSE(ray.marched);
  for (Colour pixel : s.pixels) ASSERT_EQ(pixel, kBackground);
}

// Two images lent in turn, as a display lends them, with the map view drawn
// into one between first-person frames: every frame must come out as if drawn
// into fresh memory, whatever the image held.
TEST_F(View3DTest, FramesDrawnIntoLentImagesMatchFreshOnesWhateverWasDrawnThere) {
  world = LoadRows({"1234567", "8     9", "A X   B", "C  1  D", "EF0 1  "}, {892.5, 637.5, 4.0});
  // Turns add up from frame to frame. Frame k gets image k % 2, holding what frame k - 2 left
  // there, so the maps drawn in frames 4 and 9 lie under the first-person frames 6 and 11. The
  // zero turns repeat a picture over itself, and the others move it by a little or a lot.
  const struct {
    double turn;
    bool map;
  } kFrames[] = {{0, false}, {0, false}, {0, false}, {0.01, false}, {0, true},  {0, false},
                 {0, false}, {0.3, false}, {0, false}, {0, true},   {-0.3, false}, {0, false}};
  LentImages images;
  FirstPersonFrame frame;
  for (std::size_t k = 0; k < std::size(kFrames); ++k) {
    world.player.angle = NormaliseAngle(world.player.angle + kFrames[k].turn);
    Surface s = images.Lend(97, 61);
    if (kFrames[k].map) {
      // Not compared with anything: it is there to leave foreign pixels in the image for the frame
      // two turns later.
      DrawMap2D(s, world.grid, world.player, BackendText());
    } else {
      DrawView3D(s, world.grid, world.player, frame);
      Surface fresh = Sized(97, 61);
      DrawView3D(fresh, world.grid, world.player);
      EXPECT_EQ(s.pixels, fresh.pixels) << "frame " << k;
    }
    // Must follow the drawing, map frames included, since it records the stamp the surface now
    // carries and passes the turn to the other image.
    images.Shown(s);
  }
}

}  // namespace
