#pragma once
// Base of the tests that need the X display: skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/window/ProgramFolder.h"
#include "tests/window/ProgramWindow.h"
#include "tests/support/TempDir.h"
#include "tests/window/XDriver.h"

// A room with four pillars, the player in the middle facing up: every turn and
// step changes both views (on the map, at least the readout).
inline const std::string kPillarRoom = CrLf({
    "window test map",
    "1111111111111",
    "1           1",
    "1  2     3  1",
    "1           1",
    "1     X     1",
    "1           1",
    "1  4     5  1",
    "1           1",
    "1111111111111",
});

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set: these tests drive the real window on an X display";
    ASSERT_TRUE(x.Connected()) << "cannot open the X display " << display;
  }

  // Starts the program on the map now in the folder and waits for its window.
  void Start(bool unprivileged = false) { program = std::make_unique<ProgramWindow>(x, folder, unprivileged); }
  // The same with arguments, from the given working directory.
  void StartWith(const std::vector<std::string>& args, const std::string& cwd) {
    program = std::make_unique<ProgramWindow>(x, folder, false, args, cwd);
  }

  XDriver x;
  ProgramFolder folder;
  std::unique_ptr<ProgramWindow> program;
};
