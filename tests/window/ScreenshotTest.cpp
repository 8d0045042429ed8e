// Weston's own screenshot of the window. It reads the frame back from weston's
// rendering of the program's buffers, not from the output window on the X
// display, and it takes the byte of each pixel that the buffers' layout leaves
// unused as alpha: a frame drawn with that byte 0 comes out transparent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/window/WindowFixture.h"

namespace {

class ScreenshotTest : public ShownWindow {
 protected:
  ScreenshotTest() : ShownWindow(Server::kWayland) {}

  // The screenshot once it shows the frame, or the last one taken.
  void ExpectScreenshotShows(const Image& frame, const char* view) {
    auto& weston = static_cast<WestonDriver&>(x);
    std::string error;
    std::optional<Image> shot;
    PollUntil(kPictureTimeout, [&] {
      shot = weston.Screenshot(program->window(), error);
      return !shot || *shot == frame;
    });
    ASSERT_TRUE(shot.has_value()) << error;
    EXPECT_EQ(*shot, frame) << view << ": " << DescribeDifference(*shot, frame)
                            << " (a transparent pixel reads as black)";
  }
};

// The first-person view's rows and the map's lines, boxes and text are drawn by different code.
TEST_F(ScreenshotTest, ShowsBothViewsAsTheSnapshotToolDrawsThemOnWayland) {
  ExpectScreenshotShows(firstPerson, "first person");
  const Image map = MapFrame();
  program->Tap(Key::Space);
  ASSERT_EQ(program->WaitForPicture(map), map);
  ExpectScreenshotShows(map, "map");
}

}  // namespace
