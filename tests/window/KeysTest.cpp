// The keys beside the arrows, Space, Enter and F11, in the real window on X11
// and on Wayland: W A S D
// walk and turn as the arrows do, Escape leaves full screen, Ctrl+Q and Ctrl+W
// close the window, and a key held while the focus moves away is let go.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "tests/window/WindowFixture.h"

namespace {

// The program's window with its first frame shown, on the given display.
class KeysTest : public ShownWindow {
 protected:
  explicit KeysTest(Server server) : ShownWindow(server) {}

  // Waits a while and says whether the window still shows this picture.
  bool StaysAt(const Image& picture) {
    std::this_thread::sleep_for(Millis(300));
    return program->Capture() == picture;
  }

  // Moves the keyboard focus from the program's window: on X11 to a window of
  // the test's own in the screen's corner, clear of the program's; on Wayland,
  // where only the compositor hands the focus on, to a second program's
  // window, which weston activates as it shows.
  void TakeTheFocusAway() {
    if (server_ == Server::kWayland) {
      thiefFolder = std::make_unique<ProgramFolder>();
      thiefFolder->WriteMap(kPillarRoom);
      thief = std::make_unique<ProgramWindow>(x, *thiefFolder);
      ASSERT_NE(thief->window(), 0u) << thief->Describe();
      return;
    }
    const WindowSize screen = x.ScreenSize();
    ownWindow = x.OpenWindow(screen.width - 60, screen.height - 60, 50, 50);
    PollUntil(Millis(1000), [&] { return x.Viewable(ownWindow); });
    x.Focus(ownWindow);
  }
  // Closes the window that took the focus and gives it back to the program's:
  // on Wayland by a click, as weston activates a window on one.
  void GiveTheFocusBack() {
    if (thief) {
      const XWindowId gone = thief->window();
      thief.reset();
      PollUntil(Millis(2000), [&] { return !x.Exists(gone); });
      x.Click(program->window(), 250, 190);
    }
    if (ownWindow) x.CloseWindow(ownWindow);
    ownWindow = 0;
    x.Focus(program->window());
  }

  std::unique_ptr<ProgramFolder> thiefFolder;
  std::unique_ptr<ProgramWindow> thief;
  XWindowId ownWindow = 0;
};

// What holds on X11 and on Wayland alike.
class EitherDisplay : public OnEitherServer<KeysTest> {};

INSTANTIATE_TEST_SUITE_P(Displays, EitherDisplay, kEitherServer, EitherServerName);

struct LetterCase {
  const char* name;
  Key letter;
  char arrow;  // as the snapshot tool's ticks name it
};

void PrintTo(const LetterCase& c, std::ostream* out) { *out << c.name; }

class LetterTest : public KeysTest, public testing::WithParamInterface<std::tuple<Server, LetterCase>> {
 protected:
  LetterTest() : KeysTest(std::get<0>(GetParam())) {}
};

TEST_P(LetterTest, ActsAsItsArrow) {
  const LetterCase& c = std::get<1>(GetParam());
  program->Hold(c.letter);
  const Image moved = program->WaitForStill();
  ASSERT_NE(moved, firstPerson) << "holding the letter changed nothing; " << program->Describe();
  EXPECT_TRUE(TicksOf(folder, c.arrow, moved, {moved.width, moved.height}).has_value()) << "the picture is no number of ticks of the arrow " << c.arrow;
  EXPECT_TRUE(program->process().Running()) << "the letter alone ended the program";
}

INSTANTIATE_TEST_SUITE_P(Keys, LetterTest,
                         testing::Combine(kEitherServer,
                                          testing::Values(LetterCase{"WForward", Key::W, 'U'},
                                                          LetterCase{"ALeft", Key::A, 'L'},
                                                          LetterCase{"SBack", Key::S, 'D'},
                                                          LetterCase{"DRight", Key::D, 'R'})),
                         [](const auto& info) {
                           return std::get<1>(info.param).name + ServerName(std::get<0>(info.param));
                         });

// The release goes to another window; the program must not walk on.
TEST_P(EitherDisplay, KeyHeldWhileTheFocusMovesAwayIsLetGo) {
  x.Focus(program->window());
  x.Press(Key::Up);
  ASSERT_NE(program->WaitForChange(firstPerson), firstPerson) << "holding the up arrow did not move";
  TakeTheFocusAway();
  std::this_thread::sleep_for(Millis(100));
  x.Release(Key::Up);
  const Image stopped = program->WaitForStill();
  EXPECT_TRUE(StaysAt(stopped)) << "still walking after the focus moved away and the key was let go there";
  GiveTheFocusBack();
  const Image back = program->WaitForStill();
  EXPECT_TRUE(StaysAt(back)) << "walking once the focus came back, with no key held";
}

TEST_P(EitherDisplay, EscapeLeavesFullScreenAndDoesNothingInAWindow) {
  program->Tap(Key::Escape);
  EXPECT_TRUE(StaysAt(firstPerson)) << "Escape in a window changed the picture";
  EXPECT_EQ(x.InnerSize(program->window()), start);
  const WindowSize screen = x.ScreenSize();
  program->Tap(Key::F11);
  ASSERT_TRUE(PollUntil(kPictureTimeout, [&] { return x.InnerSize(program->window()) == screen; }))
      << "F11 did not fill the screen; " << program->Describe();
  program->Tap(Key::Escape);
  const Image shown = program->WaitForPicture(firstPerson);
  EXPECT_EQ(x.InnerSize(program->window()), start);
  EXPECT_EQ(shown, firstPerson) << "after Escape: " << DescribeDifference(shown, firstPerson);
  EXPECT_TRUE(program->process().Running()) << "Escape ended the program";
}

struct ShortcutCase {
  const char* name;
  Key letter;
};

void PrintTo(const ShortcutCase& c, std::ostream* out) { *out << c.name; }

class ShortcutTest : public KeysTest, public testing::WithParamInterface<std::tuple<Server, ShortcutCase>> {
 protected:
  ShortcutTest() : KeysTest(std::get<0>(GetParam())) {}
};

TEST_P(ShortcutTest, CtrlAndTheLetterEndTheProgramWithStatusZero) {
  program->HoldAll({Key::Control, std::get<1>(GetParam()).letter}, Millis(30));
  EXPECT_EQ(program->process().WaitForExit(Millis(1000)), 0) << "stderr: " << program->Stderr();
}

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutTest,
                         testing::Combine(kEitherServer,
                                          testing::Values(ShortcutCase{"CtrlQ", Key::Q}, ShortcutCase{"CtrlW", Key::W})),
                         [](const auto& info) {
                           return std::get<1>(info.param).name + ServerName(std::get<0>(info.param));
                         });

}  // namespace
