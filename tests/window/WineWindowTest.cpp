// The Windows program under wine, on an X display of its own: the frames, the
// keys, full screen, a resize, the error box, a map in a folder whose name is
// not ASCII, and the ways to end it. RAYCASTER_WINDOWS_PROGRAM names the .exe of
// a Windows build, which holds window-frame.exe too; wine's prefix is the one
// in the environment (scripts/wine-test.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/ProgramWindow.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/WineDriver.h"

namespace {

std::string WindowsProgram() { return Variable("RAYCASTER_WINDOWS_PROGRAM"); }
// Built beside the program by the same Windows build.
std::filesystem::path FrameProgram() {
  return std::filesystem::path(WindowsProgram()).parent_path() / "tests" / "windows" / "window-frame.exe";
}

class WineWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WindowsProgram().empty()) GTEST_SKIP() << "RAYCASTER_WINDOWS_PROGRAM is not set: it names raycaster.exe";
    if (Variable("DISPLAY").empty()) GTEST_SKIP() << "DISPLAY is not set";
    ASSERT_TRUE(std::filesystem::exists(FrameProgram()))
        << FrameProgram() << " is missing: scripts/build-windows.sh builds it";
    x = std::make_unique<WineDriver>(Variable("DISPLAY"), FrameProgram().string());
    ASSERT_TRUE(x->Connected()) << "cannot open the X display " << x->DisplayName();
    folder = std::make_unique<ProgramFolder>(WindowsProgram(), "raycaster.exe");
  }

  void Start(const std::vector<std::string>& args = {}, const std::string& cwd = "") {
    program = std::make_unique<ProgramWindow>(*x, *folder, false, args, cwd);
  }
  // Starts on the map and waits for the snapshot tool's first frame.
  void StartShowing(const std::string& map) {
    folder->WriteMap(map);
    Start();
    ASSERT_NE(program->window(), 0u) << program->Describe();
    first = Snapshot(*folder, folder->MapPath(), 503, 380);
    const Image shown = program->WaitForPicture(first);
    ASSERT_EQ(shown, first) << "first frame: " << DescribeDifference(shown, first) << "; " << program->Describe();
  }
  void ExpectPicture(const Image& expected, const std::string& what, Millis timeout = kPictureTimeout) {
    const Image shown = program->WaitForPicture(expected, timeout);
    EXPECT_EQ(shown, expected) << what << ": " << DescribeDifference(shown, expected) << "; " << program->Describe();
  }
  std::optional<int> WaitForEnd() { return program->process().WaitForExit(Millis(5000)); }

  std::unique_ptr<WineDriver> x;
  std::unique_ptr<ProgramFolder> folder;
  std::unique_ptr<ProgramWindow> program;
  Image first;
};

TEST_F(WineWindow, SpaceSwitchesTheViewAndEnterReloadsTheEditedMap) {
  StartShowing(kPillarRoom);
  program->Tap(Key::Space);
  ExpectPicture(Snapshot(*folder, folder->MapPath(), 503, 380, true), "the map after Space");
  program->Tap(Key::Space);
  ExpectPicture(first, "the first-person view after a second Space");
  const std::string edited = CrLf({"edited", "111", "1X1", "111"});
  folder->WriteMap(edited);
  program->Tap(Key::Return);
  ExpectPicture(Snapshot(*folder, folder->MapPath(), 503, 380), "the edited map after Enter");
}

// The arrows, and the letters in their places, held across 20 ms ticks: the
// frame is one the snapshot tool draws after some number of ticks of that key.
TEST_F(WineWindow, HeldKeysTurnAndWalkTickByTick) {
  StartShowing(kPillarRoom);
  struct Case {
    Key key;
    char arrow;
  } cases[] = {{Key::Left, 'L'}, {Key::Up, 'U'}, {Key::D, 'R'}};
  for (const Case& c : cases) {
    program->Tap(Key::Return);  // back to the start
    ExpectPicture(first, "the start");
    program->Hold(c.key);
    const Image shown = program->WaitForStill();
    const std::optional<int> ticks = TicksOf(*folder, c.arrow, shown, {503, 380});
    ASSERT_TRUE(ticks.has_value()) << "no number of " << c.arrow << " ticks draws the frame shown";
    EXPECT_GE(*ticks, 5) << c.arrow << ": a 200 ms hold is about ten 20 ms ticks";
    EXPECT_LE(*ticks, 15) << c.arrow;
  }
}

// The focus moves to another window while an arrow is held down: the turn
// stops there, though the key's release reaches the other window only.
TEST_F(WineWindow, AKeyHeldAsTheFocusLeavesIsLetGo) {
  StartShowing(kPillarRoom);
  x->Focus(program->window());
  x->Press(Key::Left);
  program->WaitForChange(first);
  const WindowSize screen = x->ScreenSize();
  const XWindowId own = x->OpenWindow(screen.width - 60, screen.height - 60, 50, 50);
  PollUntil(Millis(1000), [&] { return x->Viewable(own); });
  x->Focus(own);
  const Image away = program->WaitForStill();
  std::this_thread::sleep_for(Millis(300));
  EXPECT_EQ(program->Capture(), away) << "the view turns on with the focus elsewhere";
  x->Release(Key::Left);
  x->CloseWindow(own);
}

// Each way in and out on a program of its own, so no key of one row is still
// down in wine's view of the keyboard in the next.
TEST_F(WineWindow, FullScreenComesAndGoesByF11AltEnterAndEscape) {
  const WindowSize screen = x->ScreenSize();
  struct Case {
    const char* name;
    std::vector<Key> in, out;
  } cases[] = {{"F11, F11", {Key::F11}, {Key::F11}},
               {"Alt+Enter, Alt+Enter", {Key::Alt, Key::Return}, {Key::Alt, Key::Return}},
               {"F11, Escape", {Key::F11}, {Key::Escape}}};
  for (const Case& c : cases) {
    StartShowing(kPillarRoom);
    const Image whole = Snapshot(*folder, folder->MapPath(), screen.width, screen.height);
    program->HoldAll(c.in, Millis(30));
    ExpectPicture(whole, std::string(c.name) + ": full screen");
    EXPECT_EQ(x->InnerSize(program->window()), screen) << c.name;
    // The program takes a second toggle within 200 ms for wine's echo of the first.
    std::this_thread::sleep_for(Millis(300));
    program->HoldAll(c.out, Millis(30));
    ExpectPicture(first, std::string(c.name) + ": back in the window");
    EXPECT_EQ(x->InnerSize(program->window()), (WindowSize{503, 380})) << c.name;
    program->Close();
    EXPECT_EQ(WaitForEnd(), 0) << c.name;
  }
}

TEST_F(WineWindow, DraggingTheCornerRedrawsAtTheNewSize) {
  StartShowing(kPillarRoom);
  x->Resize(program->window(), 640, 420);
  ExpectPicture(Snapshot(*folder, folder->MapPath(), 640, 420), "after the resize");
  EXPECT_EQ(x->InnerSize(program->window()), (WindowSize{640, 420}));
}

TEST_F(WineWindow, BadMapShowsTheBoxAndEndsWithStatusOne) {
  folder->WriteMap(kUnknownSymbolMap);
  Start();
  const XWindowId box = program->WaitForErrorBox();
  ASSERT_NE(box, 0u) << "no box titled \"" << kErrorTitle << "\"; " << program->Describe();
  EXPECT_TRUE(program->process().Running()) << "the program ended before the box was dismissed";
  EXPECT_EQ(program->DismissErrorBox(box), 1);
  // Standard error is text, with Windows' line ends.
  EXPECT_EQ(program->Stderr(), std::string(kUnknownSymbolMessage) + "\r\n");
}

// A map named on the command line, relative to the working directory, in a
// folder whose name no single-byte code page holds.
TEST_F(WineWindow, MapInAFolderWithANonAsciiName) {
  for (const std::string name : {"Zo\u00EB", "\u65E5\u672C"}) {
    const std::filesystem::path map = std::filesystem::path(folder->Root()) / name / "map.txt";
    std::filesystem::create_directories(map.parent_path());
    std::ofstream(map, std::ios::binary) << kPillarRoom;
    Start({name + "/map.txt"}, folder->Root());
    ASSERT_NE(program->window(), 0u) << name << ": " << program->Describe();
    ExpectPicture(Snapshot(*folder, map.string(), 503, 380), name);
    program->Close();
    EXPECT_EQ(WaitForEnd(), 0) << name;
  }
}

TEST_F(WineWindow, CtrlQCtrlWAndTheCloseButtonEndWithStatusZero) {
  struct Case {
    const char* name;
    std::function<void()> end;
  } cases[] = {
      {"Ctrl+Q", [this] { program->HoldAll({Key::Control, Key::Q}, Millis(30)); }},
      {"Ctrl+W", [this] { program->HoldAll({Key::Control, Key::W}, Millis(30)); }},
      {"the close button", [this] { x->ClickClose(program->window()); }},
      {"a close request", [this] { program->Close(); }},
  };
  for (const Case& c : cases) {
    StartShowing(kPillarRoom);
    c.end();
    EXPECT_EQ(WaitForEnd(), 0) << c.name << "; " << program->Describe();
  }
}

}  // namespace
