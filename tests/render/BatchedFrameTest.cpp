// The batched march and slices that make a frame cheap must give, column by
// column and bit for bit, what MarchRay, ComputeWallSlice and DrawLine give.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "render/Angles.h"
#include "render/View3D.h"
#include "render/fast/FastKernels.h"
#include "tests/render/FrameScenes.h"
#include "tests/render/Differences.h"
#include "tests/render/FrameSurfaces.h"
#include "tests/support/InlineMap.h"
#include "world/Trigonometry.h"
#include "world/World.h"

namespace {

// The rows a slice's line sets, drawn alone on a surface one column wide.
void RowsDrawn(const WallSlice& slice, int height, std::int32_t& top, std::uint32_t& rows) {
  Surface column = Sized(1, height);
  DrawLine(column, 0, static_cast<float>(slice.top), 0, static_cast<float>(slice.bottom), 1);
  top = 0;
  rows = 0;
  for (int y = 0; y < height; ++y) {
    if (column.pixels[y] == kBackground) continue;
    if (rows == 0) top = y;
    ++rows;
  }
}

// The rows of the slice's line are those kept for it (from firstRow on;
// firstRow matters only where there are rows).
template <typename Row, typename Rows>
void ExpectRowsOf(const WallSlice& slice, int height, Row firstRow, Rows rows, const std::string& where) {
  std::int32_t top;
  std::uint32_t drawn;
  RowsDrawn(slice, height, top, drawn);
  EXPECT_EQ(rows, drawn) << where;
  if (drawn != 0) {
    EXPECT_EQ(firstRow, top) << where;
  }
}

std::string PrintScene(const testing::TestParamInfo<FrameScene>& info) { return info.param.name; }

class FrameColumnsTest : public testing::TestWithParam<FrameScene> {
 protected:
  World world = LoadRows(GetParam().rows, {GetParam().x, GetParam().y, GetParam().angle});
};

// Checks every column of the frame last computed from the world on a surface of that size.
void ExpectOneRayColumns(const World& world, const FirstPersonFrame& frame, int width, int height) {
  const Pose& eye = world.player;
  ASSERT_EQ(frame.rays.size(), static_cast<std::size_t>(width) + 1);
  for (std::size_t column = 0; column < frame.rays.size(); ++column) {
    const FirstPersonRay& ray = frame.rays[column];
    const std::string where = std::to_string(width) + "x" + std::to_string(height) + " column " +
                              std::to_string(column) + " angle " + std::to_string(ray.angle);
    ASSERT_TRUE(Same(ray.angle, NormaliseAngle((eye.angle - FieldOfView / 2) + (FieldOfView / width) * column)))
        << where;
    MarchResult want;
    try {
      want = MarchRay(world.grid, eye.x, eye.y, ray.angle);
    } catch (const RuntimeError&) {
      ASSERT_FALSE(ray.marched) << where;
      continue;
    }
    ASSERT_TRUE(ray.marched) << where;
    ASSERT_EQ(Difference(ray.march, want), "") << where;
    const double distance =
        std::sqrt((eye.x - want.endX) * (eye.x - want.endX) + (eye.y - want.endY) * (eye.y - want.endY));
    ASSERT_TRUE(Same(ray.distance, distance)) << where;
    if (!CellGrid::Inside(want.cellX, want.cellY)) {
      ASSERT_FALSE(ray.drawn) << where;
      continue;
    }
    WallSlice slice;
    try {
      slice = ComputeWallSlice(distance, height, world.grid(want.cellX, want.cellY), world.grid.tileHeight);
    } catch (const RuntimeError&) {
      ASSERT_FALSE(ray.drawn) << where;
      continue;
    }
    ASSERT_TRUE(ray.drawn) << where;
    ASSERT_EQ(ray.slice.height, slice.height) << where;
    ASSERT_EQ(ray.slice.colour, slice.colour) << where;
    ASSERT_TRUE(Same(ray.slice.top, slice.top) && Same(ray.slice.bottom, slice.bottom)) << where;
    if (column == static_cast<std::size_t>(width)) continue;  // beyond the right edge: no rows
    ExpectRowsOf(slice, height, frame.spans.top[column], frame.spans.rows[column], where);
  }
}

TEST_P(FrameColumnsTest, EveryColumnIsWhatTheOneRayPathGives) {
  for (auto [width, height] : {std::pair{503, 380}, {37, 1000}, {7, 5}, {1, 1}, {12, 0}}) {
    FirstPersonFrame frame;
    ComputeView3D(Sized(width, height), world.grid, world.player, frame);
    ExpectOneRayColumns(world, frame, width, height);
  }
}

// A frame keeps its angles' tangents from one frame to the next; they must
// serve only the view that they were worked out for.
TEST_P(FrameColumnsTest, AFrameKeptThroughOtherViewsGivesTheSameColumns) {
  const Pose& eye = world.player;
  FirstPersonFrame frame;
  ComputeView3D(Sized(503, 380), world.grid, {eye.x + 300, eye.y, NormaliseAngle(eye.angle + 0.5)}, frame);
  for (const char* after : {"turned back", "the same view", "another width"}) {
    if (after == std::string("another width")) ComputeView3D(Sized(37, 1000), world.grid, eye, frame);
    ComputeView3D(Sized(503, 380), world.grid, eye, frame);
    SCOPED_TRACE(after);
    ExpectOneRayColumns(world, frame, 503, 380);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameColumnsTest, testing::ValuesIn(FrameScenes()), PrintScene);

class RayBatchTest : public testing::Test {
 protected:
  World world = LoadRows(Field());
  // Marches the angles in batches at every level of lanes and checks each
  // lane against MarchRay; returns how many lanes the batches of the last
  // level marched themselves.
  int Check(double x, double y, const std::vector<double>& angles) {
    int marched = 0;
    for (const LaneLevel* level : SupportedLaneLevels()) {
      marched = 0;
      for (std::size_t first = 0; first < angles.size(); first += kRayBatch) {
        RayBatch batch;
        batch.count = static_cast<int>(std::min<std::size_t>(kRayBatch, angles.size() - first));
        for (int lane = 0; lane < batch.count; ++lane) batch.angle[lane] = angles[first + lane];
        level->march(StartRays(world.grid, x, y), batch);
        for (int lane = 0; lane < batch.count; ++lane) {
          if (!batch.marched[lane]) continue;
          ++marched;
          EXPECT_EQ(Difference(batch.Result(lane), MarchRay(world.grid, x, y, angles[first + lane])), "")
              << level->name << " from " << x << "," << y << " at " << angles[first + lane];
        }
      }
    }
    return marched;
  }
};

TEST_F(RayBatchTest, LanesMatchMarchRayAtEveryKindOfAngle) {
  const std::vector<double> exact{0, kHalfPi, kPi, kThreeHalvesPi, kTwoPi, kPi / 4, 5 * kPi / 4,
                                  std::nextafter(kPi, 0), std::nextafter(kPi, 4), -0.5, 7,
                                  std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(Check(5227.5, 5227.5, exact), 8) << "pi, -0.5, 7 and NaN are left for MarchRay";
  std::vector<double> sweep;
  for (int i = 0; i <= 1000; ++i) sweep.push_back(NormaliseAngle(i * (kTwoPi / 997)));
  for (double x : {5227.5, 5100.0, 5354.5, -0.3})
    EXPECT_GT(Check(x, 5100.5, sweep), 990) << "the batch marches nearly every lane itself";
}

// The lanes work out the tangents by the vector form of Tangent's quick path,
// and lanes whose estimate is too near a rounding boundary by its exact path:
// every lane must hold Tangent's bits. A lane with its tangent handed back
// keeps it; a lane not in use holds 0.
TEST_F(RayBatchTest, LanesHoldTangentsBitsAndKeepTheOnesHandedBack) {
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::mt19937_64 random(26);
  std::vector<double> angles{0, kHalfPi, kPi, kThreeHalvesPi, kTwoPi, 1e-300, 0x1p-30, 2.9e-8};
  for (int i = 0; i < 30000; ++i) angles.push_back(std::uniform_real_distribution<double>(0, kTwoPi)(random));
  for (const LaneLevel* level : SupportedLaneLevels()) {
    for (std::size_t first = 0; first < angles.size(); first += kRayBatch) {
      RayBatch batch;
      batch.count = static_cast<int>(std::min<std::size_t>(kRayBatch - first % 5, angles.size() - first));
      for (int lane = 0; lane < batch.count; ++lane) batch.angle[lane] = angles[first + lane];
      batch.haveOfComplement[1] = 1;
      batch.ofComplement[1] = 0.25;
      level->march(StartRays(world.grid, 5227.5, 5100.5), batch);
      for (int lane = 0; lane < kRayBatch; ++lane) {
        const std::string where = std::string(level->name) + " lane " + std::to_string(lane) + " at " + std::to_string(first);
        if (lane >= batch.count) {
          EXPECT_TRUE(same(batch.ofComplement[lane], 0.0) && batch.haveOfComplement[lane] == 0) << where;
          continue;
        }
        const double angle = batch.angle[lane];
        EXPECT_TRUE(same(batch.ofComplement[lane], lane == 1 ? 0.25 : Tangent(kHalfPi - angle))) << where;
        EXPECT_NE(batch.haveOfComplement[lane], 0) << where;
        if (batch.haveOfAngle[lane]) {
          EXPECT_TRUE(same(batch.ofAngle[lane], Tangent(angle))) << where;
        }
      }
    }
  }
}

TEST_F(RayBatchTest, LeavesEveryLaneWhenTheCellSizeIsNotTheLoadedOne) {
  world.grid.tileWidth = 100;
  EXPECT_EQ(Check(5227.5, 5227.5, {0.5, 1.5, 2.5}), 0);
}

TEST(SliceBatch, LanesMatchComputeWallSliceAndTheRowsDrawLineSets) {
  constexpr std::int16_t kTileHeight = 255;
  const double distances[] = {0.0, -0.0, 1e-300, 3.8e-5, 4e-5, 100, 255, 255.0001, 764.9, 765, 1020, 1e6, 1e300,
                              std::numeric_limits<double>::infinity(), -765};
  for (const LaneLevel* level : SupportedLaneLevels()) {
    for (int height : {0, 1, 2, 5, 329, 380, 1080, 2160, 16384}) {
      for (std::size_t first = 0; first < std::size(distances); first += kSliceBatch) {
        SliceBatch batch;
        batch.count = static_cast<int>(std::min<std::size_t>(kSliceBatch, std::size(distances) - first));
        for (int lane = 0; lane < batch.count; ++lane) {
          batch.distance[lane] = distances[first + lane];
          batch.cellCode[lane] = static_cast<std::uint8_t>((first + lane) * 3 % 17);
        }
        level->slice(height, kTileHeight, batch);
        for (int lane = 0; lane < batch.count; ++lane) {
          const double distance = distances[first + lane];
          const std::string where = std::string(level->name) + " height " + std::to_string(height) + " distance " +
                                    std::to_string(distance);
          if (!batch.sliced[lane]) {
            // Left only where the one-column path raises, or for a negative distance.
            if (distance < 0) continue;
            EXPECT_THROW(ComputeWallSlice(distance, height, batch.cellCode[lane], kTileHeight), RuntimeError) << where;
            continue;
          }
          const WallSlice want = ComputeWallSlice(distance, height, batch.cellCode[lane], kTileHeight);
          const WallSlice got = batch.Slice(lane);
          EXPECT_EQ(got.height, want.height) << where;
          EXPECT_EQ(got.colour, want.colour) << where;
          EXPECT_TRUE(Same(got.top, want.top) && Same(got.bottom, want.bottom)) << where;
          ExpectRowsOf(want, height, batch.firstRow[lane], batch.rows[lane], where);
        }
      }
    }
  }
}

}  // namespace
