// Without a display the program cannot open its window: one line on standard
// error and exit status 1, at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TempDir.h"
#include "tests/window/ChildProgram.h"
#include "tests/window/ProgramFolder.h"

namespace {

using Millis = std::chrono::milliseconds;
using EnvValue = std::optional<std::string>;

// A display number with no server behind it on this machine.
std::string MissingDisplay() {
  int number = 4000;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  std::string display = ":";
  return display += std::to_string(number);
}

struct NoDisplayCase {
  const char* name;
  EnvValue display = std::nullopt;
  EnvValue driver = std::nullopt;
  EnvValue wayland = std::nullopt;
  const char* names = nullptr;  // what the line must name, if anything
};

// Test names and failure messages show the case by its name.
void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, SaysSoInOneLineAndExitsWithStatusOne) {
  ProgramFolder folder;
  folder.WriteMap(CrLf({"map", "111", "1X1", "111"}));
  ChildProgramOptions options;
  options.program = folder.Program();
  // A runtime folder of its own, or the Wayland library complains of none.
  options.env = {{"DISPLAY", GetParam().display}, {"SDL_VIDEODRIVER", GetParam().driver},
                 {"WAYLAND_DISPLAY", GetParam().wayland}, {"XDG_RUNTIME_DIR", folder.Scratch("")}};
  options.stderrPath = folder.Scratch("stderr.txt");
  ChildProgram program(options);
  EXPECT_EQ(program.WaitForExit(Millis(2000)), 1);
  const std::string error = ReadTextFile(options.stderrPath);
  ASSERT_FALSE(error.empty()) << "nothing on standard error";
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_EQ(error.rfind("raycaster: ", 0), 0u) << error;
  EXPECT_EQ(error.back(), '\n') << error;
  if (GetParam().names) {
    EXPECT_NE(error.find(GetParam().names), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values(NoDisplayCase{.name = "UnsetWithX11Driver", .driver = "x11"},
                                           NoDisplayCase{.name = "UnsetWithNoDriverNamed"},
                                           NoDisplayCase{.name = "MissingServer", .display = MissingDisplay(), .driver = "x11"},
                                           NoDisplayCase{.name = "MissingWaylandServerAndNoDisplay",
                                                         .wayland = "raycaster-missing-wayland",
                                                         .names = "WAYLAND_DISPLAY=raycaster-missing-wayland; "
                                                                  "DISPLAY is not set"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
