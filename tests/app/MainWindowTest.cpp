/*
 * Drives MainWindow over a headless backend: events are queued, then one turn or the whole run
 * takes them, and the tests look at the window's surface, the world inside the form and the
 * recorded message box. A failing load or allocation must end the program with status 1, which
 * arrives here as a ProgramEnded exception. The last test forks a child under an address-space
 * limit to show that a resize asks for no oversized surface on the way.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/FatalError.h"
#include "app/MainWindow.h"
#include "platform/Backend.h"
#include "platform/Headless.h"
#include "render/Angles.h"
#include "tests/support/TempDir.h"

namespace {

class MainWindowTest : public testing::Test {
 protected:
  TempDir dir;
  // After the header line come four rows of the grid; the X in column 2 of row 2 puts the player
  // in the middle of that cell, 2.5 * 255 = 637.5.
  std::string mapPath = dir.Write("data/map1.txt", "header\r\n1111\r\n1  1\r\n1 X1\r\n1111");
  HeadlessProgram program;
  HeadlessBackend window{BackendText(), 503, 380};
  MainWindow form{window, mapPath};
  // A reference into form's world, not a copy, so it shows the pose after each turn. It has to be
  // declared after form.
  const Pose& player = form.world.player;

  // Runs the start-up (the board fitted, the map loaded) and the frame loop
  // until the queued close ends the program, and returns the exit status.
  int RunUntilClosed() {
    window.QueueClose();
    try {
      form.Run();
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    // Run came back without ending the program, which no test expects.
    return -1;
  }
};

TEST_F(MainWindowTest, StartUpFitsTheSurfaceLoadsTheMapAndShowsFirstPerson) {
  EXPECT_FALSE(form.View3D);
  EXPECT_EQ(form.board.width, 441) << "the design size until the first Resize";
  EXPECT_EQ(RunUntilClosed(), 0);
  EXPECT_TRUE(form.View3D);
  EXPECT_EQ(form.board.width, 503);
  EXPECT_EQ(form.board.height, 380);
  EXPECT_EQ(player.x, 637.5);
  EXPECT_EQ(player.y, 637.5);
  EXPECT_EQ(player.angle, 4.712388980384685);
  EXPECT_EQ(window.focusCalls, 1);
  EXPECT_EQ(window.polls, 1) << "the loop's first turn took the close";
}

TEST_F(MainWindowTest, SpaceFlipsTheViewAndEnterResetsThePoseButNotTheView) {
  form.ResetFromMap();
  form.View3D = true;
  // A pose far from the start, so that a reset that did nothing would show.
  form.world.player = {-5, -5, 1};
  for (int code : {32, 13, 27, 8, int{'a'}, int{'X'}, int{'1'}}) window.QueueKeyPress(static_cast<std::int16_t>(code));
  form.RunTurn();
  EXPECT_FALSE(form.View3D);
  EXPECT_EQ(player.x, 637.5);
  EXPECT_EQ(player.y, 637.5);
  EXPECT_EQ(player.angle, kThreeHalvesPi);
  // Both presses wait for the same turn, so this also shows that one turn takes every queued key
  // and not just the first.
  window.QueueKeyPress(32);
  window.QueueKeyPress(32);
  form.RunTurn();
  EXPECT_FALSE(form.View3D) << "Space twice returns to the same view";
  window.QueueKeyPress(32);
  form.RunTurn();
  EXPECT_TRUE(form.View3D);
}

TEST_F(MainWindowTest, FrameDrawsTheViewTheFlagSelects) {
  form.ResetFromMap();
  form.View3D = true;
  form.RunTurn();
  // Read from the window's surface after the turn, as the next turn draws the map over it.
  const Colour firstPerson = window.surface.At(250, 190);
  window.QueueKeyPress(32);
  form.RunTurn();
  EXPECT_EQ(window.surface.At(5, 150), Palette16(1)) << "the map shows the fill of wall cell (0, 0)";
  EXPECT_NE(window.surface.At(250, 190), firstPerson);
  EXPECT_EQ(window.presents, 2) << "each turn shows its frame";
}

TEST_F(MainWindowTest, ResizeRefitsTheSurfaceBeforeTheNextFrame) {
  form.ResetFromMap();
  form.View3D = true;
  window.QueueResize(640, 0);
  form.RunTurn();
  EXPECT_EQ(window.surface.width, 640);
  EXPECT_EQ(window.surface.height, 0) << "a minimised window may report no height; drawing goes on";
  window.QueueResize(20, 10);
  form.RunTurn();
  EXPECT_EQ(window.surface.pixels.size(), 200u);
}

TEST_F(MainWindowTest, TicksMoveThePlayerWithTheHeldKeys) {
  form.ResetFromMap();
  window.HoldKeys({kArrowUp});
  window.QueueTick();
  form.RunTurn();
  // One step of 20 from 637.5, towards smaller y.
  EXPECT_EQ(player.y, 617.5);
}

TEST_F(MainWindowTest, MalformedMapAtStartShowsTheBoxAndEndsWithOne) {
  dir.Write("data/map1.txt", "h\r\n11a1");
  // The capture has to begin before the run, as the message goes to standard error as well as to
  // the box.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunUntilClosed(), 1);
  const std::string message = "LoadMap_AssignSymbol: Unknown symbol 'a' at 2,0 in untitled";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
  EXPECT_EQ(program.boxTitle, "Operation aborted");
  EXPECT_EQ(program.boxMessage, message);
  EXPECT_EQ(program.boxes, 1);
  EXPECT_EQ(window.polls, 0) << "no frame after the box";
}

// Each kind of error a load gives reaches the box and standard error unchanged.
TEST_F(MainWindowTest, EveryLoadErrorShowsItsMessageAndEndsWithOne) {
  std::string tooManyLines = "h";
  // 300 line breaks, well past the limit of 257 lines that the message names.
  for (int line = 0; line < 300; ++line) tooManyLines += "\r\n";
  // The row of 257 ones fills columns 0 to 256, so only its last symbol falls outside the grid.
  // The folder opens no file to read, and its message carries the system's own text.
  const struct {
    const char* name;
    std::string text;  // written as the map, or a folder in its place when empty
    std::string message;
  } cases[] = {
      {"too many lines", tooManyLines, "LoadMap: Invalid map, too many lines (max 257): " + mapPath},
      {"beyond the last column", "h\r\n" + std::string(257, '1'),
       "LoadMap_AssignSymbol: Symbol '1' at 256,0 lies beyond the grid's last column, 255, in untitled"},
      {"a folder", "", "ReadWholeFile: Cannot read the map file (Is a directory): " + mapPath},
  };
  for (const auto& c : cases) {
    // Clears what the case before left: a folder cannot be created where a file stands, nor a file
    // written where a folder stands.
    std::filesystem::remove_all(mapPath);
    if (c.text.empty()) std::filesystem::create_directory(mapPath);
    else dir.Write("data/map1.txt", c.text);
    testing::internal::CaptureStderr();
    try {
      form.ResetFromMap();
      // Needed because a load that returned would throw nothing, and the exit status would then go
      // unchecked.
      ADD_FAILURE() << c.name << ": the program went on";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.status, 1) << c.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message + "\n") << c.name;
    EXPECT_EQ(program.boxTitle, "Operation aborted") << c.name;
    EXPECT_EQ(program.boxMessage, c.message) << c.name;
  }
}

TEST(FatalError, EmptyTextShowsTheDefaultMessage) {
  HeadlessProgram program;
  testing::internal::CaptureStderr();
  try {
    // The default text replaces the empty one in both places, the box and standard error.
    FatalError("");
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown error: Aborting\n");
  EXPECT_EQ(program.boxMessage, "Unknown error: Aborting");
  EXPECT_EQ(program.boxTitle, "Operation aborted");
  EXPECT_EQ(program.boxes, 1);
}

// Under AddressSanitizer an allocation that cannot be met ends the program
// with its report instead of throwing.
#if defined(__SANITIZE_ADDRESS__)
#define FAILED_ALLOCATIONS_THROW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature, asked in a nested #if because other
// compilers may not know the macro.
#define FAILED_ALLOCATIONS_THROW 0
#endif
#endif
#ifndef FAILED_ALLOCATIONS_THROW
#define FAILED_ALLOCATIONS_THROW 1
#endif

TEST_F(MainWindowTest, AllocationThatFailsInAFrameEndsWithTheBoxAndOne) {
  if (!FAILED_ALLOCATIONS_THROW) GTEST_SKIP() << "built with AddressSanitizer";
  // Takes the width alone first; zero height means zero pixels, so only the second resize can run
  // out of memory.
  window.QueueResize(1e8f, 0);
  window.QueueResize(1e8f, 1e8f);  // 10^16 pixels, more than any address space holds
  window.QueueTick();  // the turn's frame, before the close
  EXPECT_EQ(RunUntilClosed(), 1);
  EXPECT_EQ(program.boxes, 1);
  EXPECT_EQ(program.boxMessage, "FrmMain: Out of memory, the program cannot go on");
  // Capacity, not size, is looked at: a vector that is merely cleared keeps its memory.
  EXPECT_EQ(window.surface.storage.capacity(), 0u) << "the image gave back its storage before the box";
}

TEST_F(MainWindowTest, EnterReadsTheMapAfresh) {
  form.ResetFromMap();
  // 16 is the code that the blank at (1, 1) of the fixture's map gives.
  EXPECT_EQ(form.world.grid(1, 1), 16);
  dir.Write("data/map1.txt", "h\r\nX");
  window.QueueKeyPress(13);
  form.RunTurn();
  EXPECT_EQ(form.world.grid(1, 1), 0);
  EXPECT_EQ(player.x, 127.5);
  // A file that is gone is no error, unlike the folder and the malformed maps above: the reload
  // goes on and ends no program.
  std::filesystem::remove(mapPath);
  window.QueueKeyPress(13);
  form.RunTurn();
  EXPECT_EQ(form.world.grid(0, 0), 0) << "a deleted map reloads as the all-wall grid";
  EXPECT_EQ(player.x, 127.5);
}


// The address space in use now, from the kernel's count of this process's pages.
std::size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  // The first number in statm is the total virtual size in pages, which is what RLIMIT_AS limits;
  // the numbers after it are not needed.
  statm >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A resize reshapes the surface once, from both sizes: between two extreme
// shapes no surface of one old and one new size is ever asked for (16384 x
// 16384 would be 1 GiB, 3840 x 2160 33 MB), which an address space of a few
// megabytes more than the process has shows.
TEST_F(MainWindowTest, ResizeBetweenExtremeShapesAllocatesNoLargerThanTheFinalSurface) {
  if (!FAILED_ALLOCATIONS_THROW) GTEST_SKIP() << "built with AddressSanitizer";
  const struct {
    // Each pair of shapes runs both ways, so that either order of changing one size at a time is
    // caught. From 16384 x 1 to 1 x 16384, height first would pass through 16384 x 16384; on the
    // way back, width first would.
    float fromWidth, fromHeight, toWidth, toHeight;
  } cases[] = {{16384, 1, 1, 16384}, {1, 16384, 16384, 1}, {3840, 100, 100, 2160}, {100, 2160, 3840, 100}};
  for (const auto& c : cases) {
    form.ResetFromMap();
    // Both views are tried, as each draws the resized surface in its own way.
    for (bool firstPerson : {true, false}) {
      form.View3D = firstPerson;
      window.QueueResize(c.fromWidth, c.fromHeight);
      // The starting shape is taken before the fork and without a limit, so the child's limit
      // bears on the second resize alone.
      form.RunTurn();
      // The limit is set in a child because it holds for a whole process: the parent and the later
      // cases stay free of it.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // 24 MiB above what is in use. The largest final surface, 3840 x 100 at 4 bytes a pixel,
        // takes about 1.5 MB and fits; the 33 MB of a mixed 3840 x 2160 does not.
        const rlimit limit{AddressSpaceInUse() + (24u << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
        window.QueueResize(c.toWidth, c.toHeight);
        try {
          form.RunTurn();
        } catch (const ProgramEnded& ended) {
          // _exit ends the child at once, without exit handlers or a second writing of output
          // buffers copied by the fork. Out of memory gives 10 + 1 = 11, apart from the 2 below
          // for a wrong width.
          _exit(10 + ended.status);  // the out-of-memory box
        }
        _exit(window.surface.width == static_cast<int>(c.toWidth) ? 0 : 2);
      }
      int status = 0;
      waitpid(child, &status, 0);
      // A child killed by a signal fails as well, through WIFEXITED. The status printed is the raw
      // one from waitpid, where Linux keeps the exit code in the second byte: 11 appears as 2816.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth << "x" << c.toHeight
          << (firstPerson ? " first-person" : " map") << ": status " << status;
    }
  }
}

}  // namespace
