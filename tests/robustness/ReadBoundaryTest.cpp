// Map files longer than a read: the loader reads a file piece by piece, so a
// line end, a row or a fault may fall across the end of a piece. Each case is
// judged by the fuzzer's check, with its last lines split at every byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/robustness/LoadCheck.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ReadBoundary, LinesSplitAtEveryByteLoadAsTheFormatSays) {
  // A header of 1 MiB less k bytes puts byte k of the tail at 1 MiB, a multiple
  // of any power-of-two piece up to that size.
  constexpr std::size_t kOffset = std::size_t{1} << 20;
  const std::string tails[] = {
      "\r\n1X\r\n\r\n 2\r1",                              // line ends, an empty row, a lone CR in a row
      "\r\n" + std::string(256, '1') + "\r\nX",           // a full row
      "\r\n" + std::string(256, ' ') + "\r\r\n",          // a full row and a CR beyond it
      "\r\n" + std::string(300, '3') + "\r\n",            // a row past the last column
      "\n\r\n\r\r\n\n1\r\n",                              // lone LFs and CRs around the line ends
  };
  TempDir dir;
  const std::string path = (dir.path() / "map1.txt").string();
  testing::internal::CaptureStderr();  // the loader's messages, one for each rejected file
  for (const std::string& tail : tails) {
    for (std::size_t k = 0; k <= tail.size(); ++k) {
      const std::string text = std::string(kOffset - k, 'h') + tail;
      const std::string problem = CheckLoad(text, path);
      EXPECT_EQ(problem, "") << "tail " << testing::PrintToString(tail) << " split after " << k << " bytes";
      if (!problem.empty()) break;
    }
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
