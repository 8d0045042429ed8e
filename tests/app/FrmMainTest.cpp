/*
 * Drives FrmMain without a display: a test queues key presses, resizes, ticks or a close on a
 * headless window, then runs one frame or the whole start-up. It then looks at the form, its
 * image, the recorded message box and the global player and map. The end of the program arrives as
 * a ProgramEnded exception that carries the exit status.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/FrmMain.h"
#include "platform/Headless.h"
#include "render/Angles.h"
#include "tests/support/TempDir.h"
#include "world/World.h"

namespace {

class FrmMainTest : public testing::Test {
 protected:
  // The player and the map are globals that outlive a fixture, so without this a test would start
  // from what the last one left.
  void SetUp() override { ResetWorld(); }

  // The order of the members matters: the map is written into dir, and form is built from window
  // and mapPath, so each must come after what it uses.
  TempDir dir;
  // The first line is a header and no part of the grid. X stands in column 2 of row 2, and cells
  // are 255 wide, so the player starts at 2 * 255 + 127.5 = 637.5 on both axes.
  std::string mapPath = dir.Write("data/map1.txt", "header\r\n1111\r\n1  1\r\n1 X1\r\n1111");
  HeadlessProgram program;
  HeadlessWindow window{503, 380};
  FrmMain form{window, mapPath};

  // Runs the start-up (Resize, then Activate and its frame loop) until the
  // queued close ends the program, and returns the exit status.
  int RunUntilClosed() {
    // Queued before Show, as control stays in there until the close is taken.
    window.QueueClose();
    try {
      window.Show();
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    // Reached only if Show returns without ending the program; no test expects -1, so that fails.
    return -1;
  }
};

TEST_F(FrmMainTest, StartUpFitsTheSurfaceLoadsTheMapAndShowsFirstPerson) {
  EXPECT_FALSE(form.View3D);
  EXPECT_EQ(form.picBoard.width, 441) << "the design size until the first Resize";
  EXPECT_EQ(RunUntilClosed(), 0);
  EXPECT_TRUE(form.View3D);
  EXPECT_EQ(form.picBoard.width, 503);
  EXPECT_EQ(form.picBoard.height, 380);
  EXPECT_EQ(PlayerX, 637.5);
  EXPECT_EQ(PlayerY, 637.5);
  EXPECT_EQ(PlayerAngle, 4.712388980384685);
  EXPECT_EQ(window.focusCalls, 1);
  EXPECT_EQ(window.pumps, 1);
}

TEST_F(FrmMainTest, SpaceFlipsTheViewAndEnterResetsThePoseButNotTheView) {
  form.ResetChar();
  form.View3D = true;
  // Moves the pose off its start, so that the reset by Enter can be seen. Of the codes below only
  // 32 and 13 may act; Escape, Backspace, letters and digits must change nothing.
  PlayerX = PlayerY = -5;
  PlayerAngle = 1;
  for (int code : {32, 13, 27, 8, int{'a'}, int{'X'}, int{'1'}}) window.QueueKeyPress(static_cast<std::int16_t>(code));
  form.RunFrame();
  EXPECT_FALSE(form.View3D);
  EXPECT_EQ(PlayerX, 637.5);
  EXPECT_EQ(PlayerY, 637.5);
  EXPECT_EQ(PlayerAngle, kThreeHalvesPi);
  window.QueueKeyPress(32);
  window.QueueKeyPress(32);
  form.RunFrame();
  EXPECT_FALSE(form.View3D) << "Space twice returns to the same view";
  window.QueueKeyPress(32);
  form.RunFrame();
  EXPECT_TRUE(form.View3D);
}

TEST_F(FrmMainTest, FrameDrawsTheViewTheFlagSelects) {
  form.ResetChar();
  form.View3D = true;
  form.RunFrame();
  // Kept as the reference for the same pixel in the map view, which must come out different.
  const Colour firstPerson = form.picBoard.At(250, 190);
  window.QueueKeyPress(32);
  form.RunFrame();
  EXPECT_EQ(form.picBoard.At(5, 150), Palette16(1)) << "the map shows the fill of wall cell (0, 0)";
  EXPECT_NE(form.picBoard.At(250, 190), firstPerson);
}

TEST_F(FrmMainTest, ResizeRefitsTheSurfaceBeforeTheNextFrame) {
  form.ResetChar();
  form.View3D = true;
  window.QueueResize(640, 0);
  form.RunFrame();
  EXPECT_EQ(form.picBoard.width, 640);
  EXPECT_EQ(form.picBoard.height, 0) << "a minimised window may report no height; drawing goes on";
  window.QueueResize(20, 10);
  form.RunFrame();
  // 20 * 10 = 200: the pixel count follows the new size downwards too.
  EXPECT_EQ(form.picBoard.pixels.size(), 200u);
}

TEST_F(FrmMainTest, TicksMoveThePlayerWithTheHeldKeys) {
  form.ResetChar();
  window.HoldKeys({VK_UP});
  window.QueueTick();
  form.RunFrame();
  // One tick is a step of 20 along the reset heading, which points towards smaller y: 637.5 - 20.
  EXPECT_EQ(PlayerY, 617.5);
}

TEST_F(FrmMainTest, MalformedMapAtStartShowsTheBoxAndEndsWithOne) {
  // The message counts columns from 0 and leaves out the header: in "11a1" the 'a' is at column 2
  // of row 0.
  dir.Write("data/map1.txt", "h\r\n11a1");
  EXPECT_EQ(RunUntilClosed(), 1);
  EXPECT_EQ(program.boxTitle, "Operation aborted");
  EXPECT_EQ(program.boxMessage, "LoadMap_AssignSymbol: Unknown symbol 'a' at 2,0 in untitled");
  EXPECT_EQ(window.pumps, 0) << "no frame after the box";
}

// Under AddressSanitizer an allocation that cannot be met ends the program
// with its report instead of throwing.
#if defined(__SANITIZE_ADDRESS__)
#define FAILED_ALLOCATIONS_THROW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test of __has_feature is nested because a compiler without that macro could not parse the
// call, even behind defined() on the same line.
#define FAILED_ALLOCATIONS_THROW 0
#endif
#endif
#ifndef FAILED_ALLOCATIONS_THROW
// Defined as 1 or 0 in every build, so that a plain if can read it and the test below is compiled
// either way.
#define FAILED_ALLOCATIONS_THROW 1
#endif

TEST_F(FrmMainTest, AllocationThatFailsInAFrameEndsWithTheBoxAndOne) {
  if (!FAILED_ALLOCATIONS_THROW) GTEST_SKIP() << "built with AddressSanitizer";
  // With no height this width needs no pixels, so the allocation that fails is the next one.
  window.QueueResize(1e8f, 0);
  window.QueueResize(1e8f, 1e8f);  // 10^16 pixels, more than any address space holds
  EXPECT_EQ(RunUntilClosed(), 1);
  EXPECT_EQ(program.boxes, 1);
  EXPECT_EQ(program.boxMessage, "FrmMain: Out of memory, the program cannot go on");
  EXPECT_EQ(form.picBoard.pixels.capacity(), 0u) << "the image gave back its storage before the box";
}

TEST_F(FrmMainTest, EnterReadsTheMapAfresh) {
  form.ResetChar();
  EXPECT_EQ(Map(1, 1), 16);
  dir.Write("data/map1.txt", "h\r\nX");
  window.QueueKeyPress(13);
  form.RunFrame();
  // The new file has a single cell, X at (0, 0). Cell (1, 1) is not in it and becomes 0, not the
  // 16 of the old map, and the player moves to the middle of cell 0, 127.5.
  EXPECT_EQ(Map(1, 1), 0);
  EXPECT_EQ(PlayerX, 127.5);
  std::filesystem::remove(mapPath);
  window.QueueKeyPress(13);
  form.RunFrame();
  EXPECT_EQ(Map(0, 0), 0) << "a deleted map reloads as the all-wall grid";
  EXPECT_EQ(PlayerX, 127.5);
}

}  // namespace
