// Every level of kernels this processor runs gives, field by field and pixel
// by pixel, what the reference gives: on the scenes of FrameScenes.h and on
// seeded random maps and poses, in and outside the grid, at odd and tiny sizes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "render/Kernels.h"
#include "render/View3D.h"
#include "tests/render/FrameScenes.h"
#include "tests/render/Differences.h"
#include "tests/render/FrameSurfaces.h"
#include "tests/support/InlineMap.h"
#include "world/World.h"

namespace {

// 2053x2045 is large enough for the row fill's stores past the caches, its
// rows starting at every alignment.
constexpr std::pair<int, int> kSizes[] = {{1, 1},  {2, 3},     {7, 5},  {13, 1},      {1, 40},
                                          {37, 29}, {503, 380}, {12, 0}, {0, 12}, {2053, 2045}};

// A surface whose every pixel the frame must overwrite.
Surface Stale(int width, int height) {
  Surface s = Sized(width, height);
  std::fill(s.pixels.begin(), s.pixels.end(), 0xABCDEF);
  return s;
}

// A level's frame at one size, drawn into lent images.
struct LentFrames {
  FirstPersonFrame frame;
  LentImages images;
};

// The frames of every level kept from pose to pose, as the program keeps its
// own, so that what a level caches is put to the test as well, and each
// level's frames drawn again into lent memory that holds its earlier ones.
struct Levels {
  std::vector<std::vector<LentFrames>> lent = [] {
    std::vector<std::vector<LentFrames>> each(SupportedKernels().size());
    for (std::vector<LentFrames>& level : each) level.resize(std::size(kSizes));
    return each;
  }();
  std::vector<FirstPersonFrame> frames = std::vector<FirstPersonFrame>(SupportedKernels().size());
  std::vector<FirstPersonFrame> pixelsOnly = [] {
    std::vector<FirstPersonFrame> frames(SupportedKernels().size());
    for (FirstPersonFrame& frame : frames) frame.keepRays = false;
    return frames;
  }();

  // Draws the world at every size with every level and compares.
  void Check(const World& world, const std::string& where) {
    const CellGrid& grid = world.grid;
    const Pose& eye = world.player;
    for (std::size_t size = 0; size < std::size(kSizes); ++size) {
      const auto [width, height] = kSizes[size];
      const std::string at = where + " at " + std::to_string(width) + "x" + std::to_string(height);
      Surface reference = Stale(width, height);
      DrawView3D(reference, grid, eye, frames[0], ReferenceKernels());
      ASSERT_EQ(reference.pixels, DrawnColumnByColumn(grid, width, height, frames[0]).pixels) << at;
      for (std::size_t k = 1; k < frames.size(); ++k) {
        const std::string level = at + " with " + SupportedKernels()[k]->name;
        Surface drawn = Stale(width, height);
        DrawView3D(drawn, grid, eye, frames[k], *SupportedKernels()[k]);
        ASSERT_EQ(frames[k].rays.size(), frames[0].rays.size()) << level;
        for (std::size_t column = 0; column < frames[0].rays.size(); ++column)
          ASSERT_EQ(Difference(frames[k].rays[column], frames[0].rays[column]), "") << level << " column " << column;
        ASSERT_EQ(drawn.pixels, reference.pixels) << level;
        Surface alone = Stale(width, height);
        DrawView3D(alone, grid, eye, pixelsOnly[k], *SupportedKernels()[k]);
        ASSERT_EQ(alone.pixels, reference.pixels) << level << " without its rays";
        LentFrames& lentFrames = lent[k][size];
        LentImages& images = lentFrames.images;
        Surface over = images.Lend(width, height);
        DrawView3D(over, grid, eye, lentFrames.frame, *SupportedKernels()[k]);
        ASSERT_EQ(over.pixels, reference.pixels) << level << " over the frame before the last";
        if (!over.pixels.empty()) {
          ASSERT_NE(over.frameStamp, 0u) << level << ": lent memory not stamped";
        }
        images.Shown(over);
      }
    }
  }
};

TEST(KernelLevels, TheReferenceComesFirstAndThisProcessorHasAllItsLevels) {
  ASSERT_FALSE(SupportedKernels().empty());
  EXPECT_EQ(SupportedKernels().front(), &ReferenceKernels());
  EXPECT_EQ(SupportedKernels().back(), &ChosenKernels());
  for (const ViewKernels* level : SupportedKernels()) std::printf("level %s\n", level->name);
}

// Each scene, then small turns and steps from it, as a player holding a key
// makes them: most columns move by a row or keep their rows.
TEST(KernelLevels, EveryLevelDrawsTheScenesAsTheReferenceDoes) {
  Levels levels;
  constexpr struct {
    double turn, step;
  } kMoves[] = {{0, 0}, {0.002, 0}, {0, 3}, {-0.03, 1}};
  for (const FrameScene& scene : FrameScenes()) {
    World world = LoadRows(scene.rows, {scene.x, scene.y, scene.angle});
    for (const auto& move : kMoves) {
      world.player.angle = NormaliseAngle(world.player.angle + move.turn);
      world.player.x += move.step * std::cos(world.player.angle);
      world.player.y += move.step * std::sin(world.player.angle);
      levels.Check(world, std::string(scene.name) + " turned " + std::to_string(move.turn) + " stepped " +
                              std::to_string(move.step));
    }
  }
}

// Maps of walls of every code scattered over open floor, walked through at
// seeded random poses: in the open, in walls, beyond the grid's edges and far
// outside it, facing every way, exact quarter turns among them.
TEST(KernelLevels, EveryLevelDrawsRandomMapsAndPosesAsTheReferenceDoes) {
  std::mt19937_64 random(14);
  Levels levels;
  for (int map = 0; map < 6; ++map) {
    const int size = 10 + 10 * map;
    std::vector<std::string> rows(size, std::string(size, ' '));
    std::bernoulli_distribution wall(0.04 * map);
    for (std::string& row : rows)
      for (char& cell : row)
        if (wall(random)) cell = "0123456789ABCDEF"[random() % 16];
    rows[size / 2][size / 2] = 'X';
    World world = LoadRows(rows);
    std::uniform_real_distribution<double> inside(-2.0 * 255, (size + 2.0) * 255), far(-4e9, 4e9);
    std::uniform_real_distribution<double> heading(0, kTwoPi);
    const double quarters[] = {0, kHalfPi, kPi, kThreeHalvesPi, kTwoPi};
    for (int pose = 0; pose < 12; ++pose) {
      const bool farOff = pose % 6 == 5;
      const double angle = pose % 4 == 3 ? quarters[random() % 5] : heading(random);
      world.player.x = farOff ? far(random) : inside(random);
      world.player.y = farOff ? far(random) : inside(random);
      world.player.angle = angle;
      levels.Check(world, "map " + std::to_string(map) + " pose " + std::to_string(world.player.x) + "," +
                              std::to_string(world.player.y) + "," + std::to_string(angle));
    }
  }
}

}  // namespace
