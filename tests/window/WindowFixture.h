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

// A display whose server has only its built-in fonts (Xvfb -fp built-ins, as
// test.sh starts one), where the system's error box cannot be drawn and the
// program must show its own; empty when none is named.
inline constexpr const char* kBuiltinFontsVariable = "RAYCASTER_BUILTIN_FONTS_DISPLAY";
inline std::string BuiltinFontsDisplay() {
  const char* display = std::getenv(kBuiltinFontsVariable);
  return display ? display : "";
}

class WindowFixture : public ::testing::Test {
 protected:
  explicit WindowFixture(const std::string& display = XDriver::DisplayFromEnvironment()) : x(display) {}

  void SetUp() override {
    if (x.DisplayName().empty())
      GTEST_SKIP() << "DISPLAY is not set: these tests drive the real window on an X display";
    ASSERT_TRUE(x.Connected()) << "cannot open the X display " << x.DisplayName();
  }

  // Starts the program on the map now in the folder and waits for its window.
  void Start(bool unprivileged = false, const ChildEnv& env = {}) {
    program = std::make_unique<ProgramWindow>(x, folder, unprivileged, env);
  }

  XDriver x;
  ProgramFolder folder;
  std::unique_ptr<ProgramWindow> program;
};
