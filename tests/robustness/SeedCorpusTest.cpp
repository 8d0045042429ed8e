// The fuzzer's seed maps, each judged by the same check the fuzzer applies to
// every input, so the check and the seeds stay sound in the ordinary build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/robustness/LoadCheck.h"
#include "tests/support/TempDir.h"

TEST(SeedCorpus, EverySeedLoadsAsTheFormatSays) {
  TempDir dir;
  const std::string path = (dir.path() / "map1.txt").string();
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SEED_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(CheckLoad(bytes.str(), path), "") << entry.path().filename();
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
}
