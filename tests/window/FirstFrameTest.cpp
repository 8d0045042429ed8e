// How soon after the start the window shows its first frame with walls; a
// loose bound that a healthy program meets many times over.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/window/WindowFixture.h"

namespace {

constexpr Millis kFirstFrameBound{1000};

class FirstFrameTest : public OnEitherServer<WindowFixture> {};

INSTANTIATE_TEST_SUITE_P(Displays, FirstFrameTest, kEitherServer, EitherServerName);

TEST_P(FirstFrameTest, WallsShowWithinASecondOfTheStart) {
  folder.WriteMap(kPillarRoom);
  const WindowSize size = x.InPixels(503, 380);
  const Image expected = Snapshot(folder, folder.MapPath(), size.width, size.height);
  const auto start = std::chrono::steady_clock::now();
  Start();
  ASSERT_NE(program->window(), 0u) << program->Describe();
  const Image shown = program->WaitForPicture(expected, kFirstFrameBound);
  const auto elapsed = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  std::printf("first frame with walls after %lld ms\n", static_cast<long long>(elapsed.count()));
  ASSERT_EQ(shown, expected) << DescribeDifference(shown, expected) << "; " << program->Describe();
  EXPECT_LT(elapsed, kFirstFrameBound);
}

}  // namespace
