// The program finds its map from its own file, whatever the working directory
// and however it was started: beside it in data/ as in a build folder, or else
// in the installed data folder relative to the program's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct LayoutCase {
  const char* name;
  std::vector<std::string> maps;  // folders below the program's folder that get a map
  std::string expected;           // the folder whose map is read, "" for none
  const char* pose;               // where that map starts the player
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// Each folder's map puts the player somewhere else, so the pose shows which was read.
std::string MapFor(std::size_t index) { return "h\r\n" + std::string(index + 1, ' ') + "X"; }

const LayoutCase kLayouts[] = {
    {.name = "BuildFolder", .maps = {"data"}, .expected = "data", .pose = "382.5 127.5"},
    {.name = "Installed", .maps = {INSTALLED_DATA}, .expected = INSTALLED_DATA, .pose = "382.5 127.5"},
    {.name = "BesideWinsOverInstalled", .maps = {INSTALLED_DATA, "data"}, .expected = "data",
     .pose = "637.5 127.5"},
    // The empty folder beside the program is still the one it reads from.
    {.name = "EmptyDataFolderBeside", .maps = {INSTALLED_DATA, "data/"}, .expected = "data",
     .pose = "0 0"},
    {.name = "NoDataAnywhere", .maps = {}, .expected = INSTALLED_DATA, .pose = "0 0"},
};

class ProgramDirectoryTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ProgramDirectoryTest, MapComesFromTheProgramsOwnFolder) {
  const LayoutCase& c = GetParam();
  TempDir dir;
  const fs::path games = fs::weakly_canonical(dir.path()) / "prefix/games";
  fs::create_directories(games);
  fs::copy_file(START_POSE_PROBE, games / "start-pose-probe");
  for (std::size_t i = 0; i < c.maps.size(); ++i) {
    if (c.maps[i].ends_with('/')) fs::create_directories(games / c.maps[i]);
    else dir.Write("prefix/games/" + c.maps[i] + "/map1.txt", MapFor(i));
  }
  dir.Write("work/data/map1.txt", "h\r\n\r\n  X");  // a decoy in the working directory
  fs::create_directories(dir.path() / "links");
  fs::create_symlink(games / "start-pose-probe", dir.path() / "links/probe");

  const fs::path folder = (games / c.expected).lexically_normal();
  const std::string expected = (folder / "map1.txt").string() + "\n" + c.pose + "\n";
  for (const fs::path& program : {games / "start-pose-probe", dir.path() / "links/probe"}) {
    const ChildResult result = RunChild({.argv = {program.string()}, .cwd = (dir.path() / "work").string()});
    EXPECT_EQ(result.exitStatus, 0) << program << ": " << result.err;
    EXPECT_EQ(result.out, expected) << program;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramDirectoryTest, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
