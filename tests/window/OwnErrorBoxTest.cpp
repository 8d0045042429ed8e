// The program's own error box, on a display where the system's cannot show:
// each way of dismissing it, what leaves it up, and the one line added when
// no box at all can be shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/sdl/ErrorBoxLayout.h"
#include "tests/support/TempDir.h"
#include "tests/window/WindowFixture.h"

namespace {

const std::string kMessage = std::string(kUnknownSymbolMessage) + "\n";

class OwnErrorBoxTest : public WindowFixture {
 protected:
  OwnErrorBoxTest() : WindowFixture(Server::kBuiltinFontsOnly) {}

  // Starts the program on a map it rejects and waits for the box.
  XWindowId StartAndWaitForBox() {
    folder.WriteMap(kUnknownSymbolMap);
    Start();
    if (!program->window()) return 0;
    return program->WaitForErrorBox();
  }

  // A click in the middle of the OK button, or as far to its left.
  void ClickOk(XWindowId box, bool beside = false) {
    const std::optional<WindowSize> size = x.InnerSize(box);
    if (!size) return;
    const BoxRect ok = OkButtonOf(size->width, size->height);
    x.Click(box, ok.x + ok.width / 2 - (beside ? ok.width : 0), ok.y + ok.height / 2);
  }

  TempDir scratch;
};

struct Dismissal {
  const char* name;
  std::function<void(XDriver&, XWindowId)> act;  // the box has the focus
};

// Test names and failure messages show the case by its name.
void PrintTo(const Dismissal& d, std::ostream* out) { *out << d.name; }

class DismissTest : public OwnErrorBoxTest, public ::testing::WithParamInterface<Dismissal> {};

TEST_P(DismissTest, EndsTheProgramWithStatusOne) {
  const XWindowId box = StartAndWaitForBox();
  ASSERT_NE(box, 0u) << "no box titled \"" << kErrorTitle << "\"; " << program->Describe();
  EXPECT_EQ(program->DismissErrorBox(box, [&] { GetParam().act(x, box); }), 1);
  EXPECT_EQ(program->Stderr(), kMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DismissTest,
    ::testing::Values(Dismissal{"KeypadEnter", [](XDriver& x, XWindowId) { x.Tap(Key::KeypadEnter); }},
                      Dismissal{"Space", [](XDriver& x, XWindowId) { x.Tap(Key::Space); }},
                      Dismissal{"Escape", [](XDriver& x, XWindowId) { x.Tap(Key::Escape); }},
                      Dismissal{"CloseButton", [](XDriver& x, XWindowId box) { x.RequestClose(box); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnErrorBoxTest, AClickOnOkDismissesItAndOneBesideItDoesNot) {
  const XWindowId box = StartAndWaitForBox();
  ASSERT_NE(box, 0u) << "no box titled \"" << kErrorTitle << "\"; " << program->Describe();
  PollUntil(Millis(1000), [&] { return x.Viewable(box); });
  ClickOk(box, true);
  x.Focus(box);
  x.Tap(Key::Left);
  EXPECT_FALSE(program->process().WaitForExit(Millis(300))) << "a click beside OK or an arrow key ended the program";
  EXPECT_EQ(program->DismissErrorBox(box, [&] { ClickOk(box); }), 1);
  EXPECT_EQ(program->Stderr(), kMessage);
}

TEST_F(OwnErrorBoxTest, WithoutAFontForEitherBoxOneLineSaysSo) {
  // fontconfig with no font folder at all: the own box has no font to draw with.
  const std::string config = scratch.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  folder.WriteMap(kUnknownSymbolMap);
  ChildProgramOptions options;
  options.program = folder.Program();
  options.env = {{"DISPLAY", x.DisplayName()}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", std::nullopt},
                 {"FONTCONFIG_FILE", config}};
  options.stderrPath = folder.Scratch("stderr.txt");
  ChildProgram child(options);
  EXPECT_EQ(child.WaitForExit(Millis(5000)), 1);
  const std::string error = ReadTextFile(options.stderrPath);
  ASSERT_EQ(error.rfind(kMessage, 0), 0u) << error;
  const std::string added = error.substr(kMessage.size());
  EXPECT_EQ(added.rfind("raycaster: cannot show the error box", 0), 0u) << added;
  EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
  EXPECT_NE(added.find("no sans-serif font"), std::string::npos) << added;
}

}  // namespace
