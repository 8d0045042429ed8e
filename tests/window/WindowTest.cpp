// The real program in a real X window: its caption and size, its frames compared
// with the snapshot tool's, the keys, resizing and closing.
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/TempDir.h"
#include "tests/window/WindowFixture.h"

namespace {

// What means the same as an X11 client and as a native Wayland one.
class WindowTest : public OnEitherServer<ShownWindow> {};

INSTANTIATE_TEST_SUITE_P(Displays, WindowTest, kEitherServer, EitherServerName);

// Docks find the menu entry, and its icon, by this name.
TEST_P(WindowTest, StartsWithItsCaptionDesktopEntrySizeAndFirstFrame) {
  EXPECT_EQ(x.Caption(program->window()), kCaption);
  EXPECT_EQ(x.DesktopEntry(program->window()), "org.tolvar.raycaster");
  EXPECT_EQ(x.InnerSize(program->window()), start);
}

TEST_P(WindowTest, SpaceShowsTheMapAndSpaceAgainTheFirstPersonView) {
  const Image map = MapFrame();
  program->Tap(Key::Space);
  Image shown = program->WaitForPicture(map);
  EXPECT_EQ(shown, map) << "map view: " << DescribeDifference(shown, map);
  program->Tap(Key::Space);
  shown = program->WaitForPicture(firstPerson);
  EXPECT_EQ(shown, firstPerson) << "back in first person: " << DescribeDifference(shown, firstPerson);
}

TEST_P(WindowTest, EnterInTheMapViewKeepsTheMapAndResetsThePose) {
  const Image map = MapFrame();
  program->Tap(Key::Space);
  ASSERT_EQ(program->WaitForPicture(map), map);
  program->Hold(Key::Up);
  program->Hold(Key::Right);
  const Image moved = program->WaitForChange(map);
  ASSERT_NE(moved, map) << "the arrows changed nothing on the map";
  program->Tap(Key::Return);
  const Image shown = program->WaitForPicture(map);
  EXPECT_EQ(shown, map) << "after Enter: " << DescribeDifference(shown, map);
}

TEST_P(WindowTest, LeftArrowTurnsAndEnterBringsBackTheFirstFrame) {
  program->Hold(Key::Left);
  EXPECT_NE(program->WaitForChange(firstPerson), firstPerson) << "holding the left arrow did not turn";
  program->Tap(Key::Return);
  const Image shown = program->WaitForPicture(firstPerson);
  EXPECT_EQ(shown, firstPerson) << "after Enter: " << DescribeDifference(shown, firstPerson);
}

TEST_P(WindowTest, UpArrowMovesWhileHeldAndStopsOnRelease) {
  program->Hold(Key::Up);
  EXPECT_NE(program->WaitForChange(firstPerson), firstPerson) << "holding the up arrow did not move";
  const Image stopped = program->WaitForStill();
  std::this_thread::sleep_for(Millis(300));
  const Image later = program->Capture();
  EXPECT_EQ(later, stopped) << "still moving after release: " << DescribeDifference(later, stopped);
}

// Only an X11 window can be resized from outside, as a window manager does.
using X11WindowTest = ShownWindow;

TEST_F(X11WindowTest, ResizeRefitsTheSurface) {
  x.Resize(program->window(), 640, 300);
  const Image expected = Snapshot(folder, folder.MapPath(), 640, 300);
  const Image shown = program->WaitForPicture(expected);
  EXPECT_EQ(x.InnerSize(program->window()), (WindowSize{640, 300}));
  EXPECT_EQ(shown, expected) << "at 640x300: " << DescribeDifference(shown, expected);
}

TEST_P(WindowTest, F11FillsTheScreenAndF11AgainBringsBackTheWindowSize) {
  const WindowSize screen = x.ScreenSize();
  const Image full = Snapshot(folder, folder.MapPath(), screen.width, screen.height);
  program->Tap(Key::F11);
  Image shown = program->WaitForPicture(full);
  EXPECT_EQ(x.InnerSize(program->window()), screen);
  EXPECT_EQ(shown, full) << "full screen: " << DescribeDifference(shown, full);
  program->Tap(Key::F11);
  shown = program->WaitForPicture(firstPerson);
  EXPECT_EQ(x.InnerSize(program->window()), start);
  EXPECT_EQ(shown, firstPerson) << "back from full screen: " << DescribeDifference(shown, firstPerson);
}

struct CloseCase {
  const char* name;
  bool mapView;
  bool destroyed = false;  // by another client, as xdotool windowclose does, rather than asked to close
};

// Test names and failure messages show the case by its name.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

// Weston draws no close button for a window without decorations: X11 only.
class CloseTest : public ShownWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsTheProgramWithStatusZeroWithinASecondAndNoMessage) {
  if (GetParam().mapView) {
    const Image map = MapFrame();
    program->Tap(Key::Space);
    ASSERT_EQ(program->WaitForPicture(map), map);
  }
  if (GetParam().destroyed) x.CloseWindow(program->window());
  else program->Close();
  EXPECT_EQ(program->process().WaitForExit(Millis(1000)), 0) << "stderr: " << program->Stderr();
  EXPECT_EQ(program->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(EitherView, CloseTest,
                         ::testing::Values(CloseCase{"FirstPerson", false}, CloseCase{"Map", true},
                                           CloseCase{"DestroyedFromOutside", false, true},
                                           CloseCase{"DestroyedFromOutsideInTheMap", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#ifdef RAYCASTER_WINDOW_ICON
namespace {

using WindowIconTest = WindowFixture;

// The window shows the icon the menu shows, read from data/ beside the program.
TEST_F(WindowIconTest, IsTheIconBesideTheProgram) {
  folder.WriteMap(kPillarRoom);
  folder.Copy(RAYCASTER_WINDOW_ICON, "data/raycaster.png");
  std::string error;
  const std::optional<Image> expected = ReadPng(RAYCASTER_WINDOW_ICON, error);
  ASSERT_TRUE(expected) << error;
  Start();
  ASSERT_NE(program->window(), 0u) << program->Describe();
  std::optional<Image> shown;
  PollUntil(Millis(3000), [&] { return (shown = x.Icon(program->window())).has_value(); });
  EXPECT_EQ(shown, expected) << program->Describe();
}

}  // namespace
#endif
