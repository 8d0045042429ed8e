// The program finds its map beside its own file, whatever the working
// directory and however it was started.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

TEST(ProgramDirectory, MapComesFromBesideTheExecutable) {
  TempDir dir;
  const fs::path bin = fs::weakly_canonical(dir.path()) / "bin";
  fs::create_directories(bin);
  fs::copy_file(START_POSE_PROBE, bin / "start-pose-probe");
  dir.Write("bin/data/map1.txt", "h\r\n X");
  dir.Write("work/data/map1.txt", "h\r\n\r\n  X");  // a decoy in the working directory
  fs::create_directories(dir.path() / "links");
  fs::create_symlink(bin / "start-pose-probe", dir.path() / "links/probe");

  const std::string expected = (bin / "data/map1.txt").string() + "\n382.5 127.5\n";
  for (const fs::path& program : {bin / "start-pose-probe", dir.path() / "links/probe"}) {
    const ChildResult result = RunChild({.argv = {program.string()}, .cwd = (dir.path() / "work").string()});
    EXPECT_EQ(result.exitStatus, 0) << program << ": " << result.err;
    EXPECT_EQ(result.out, expected) << program;
  }
}
