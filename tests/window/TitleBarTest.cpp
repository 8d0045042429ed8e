// On Wayland the window's title bar is the program's own: weston, like GNOME,
// draws none for its clients, and SDL draws it through libdecor's plugin. With
// the plugin missing libdecor falls back to no title bar at all, which leaves
// the window without a way to move or close it by the mouse.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "tests/window/WindowFixture.h"

namespace {

class TitleBarTest : public WindowFixture {
 protected:
  TitleBarTest() : WindowFixture(Server::kWayland) {}
};

TEST_F(TitleBarTest, StandsRightAboveTheFrameWithTheCaptionOnItOnWayland) {
  auto& weston = static_cast<WestonDriver&>(x);
  weston.DrawTitleBars();
  folder.WriteMap(kPillarRoom);
  Start();
  ASSERT_NE(program->window(), 0u) << program->Describe();
  // A sub-surface of the program's as wide as the window and ending where it begins.
  std::optional<WestonView> bar;
  PollUntil(kPictureTimeout, [&] {
    bar.reset();
    const std::optional<WestonView> window = weston.View(program->window());
    if (!window) return false;
    for (const WestonView& view : weston.SubSurfaces(program->window()))
      if (view.x0 == window->x0 && view.x1 == window->x1 && view.y1 == window->y0 && view.y0 < view.y1) bar = view;
    return bar.has_value();
  });
  ASSERT_TRUE(bar.has_value()) << "no title bar right above the window; " << program->Describe();
  // The caption and the buttons drawn on the bar's ground: more than one colour.
  std::set<std::uint32_t> colours;
  PollUntil(kPictureTimeout, [&] {
    const std::optional<Image> picture = weston.CaptureView(*bar);
    colours = picture ? std::set<std::uint32_t>(picture->rgb.begin(), picture->rgb.end()) : std::set<std::uint32_t>{};
    return colours.size() > 1;
  });
  EXPECT_GT(colours.size(), 1u) << "nothing is drawn on the title bar";
  // Such as libdecor's "No plugins found, falling back on no decorations".
  EXPECT_EQ(program->Stderr(), "");
}

}  // namespace
