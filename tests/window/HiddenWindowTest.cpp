// While nothing of the window can be seen the program draws no frames, yet its
// events and key ticks go on: the frame it shows again is the state reached meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/window/WindowFixture.h"

namespace {

// A frame loop that draws takes most of a core; the hidden one wakes for ticks only.
constexpr double kHiddenCpuBound = 0.1;
constexpr Millis kSettle{200};
constexpr Millis kTurnHold{100};
// More ticks than kTurnHold can give even on a loaded machine.
constexpr int kMostTicks = 3 * kTurnHold.count() / 20;

struct HideCase {
  const char* name;
  void (*hide)(XDriver&, XWindowId);
  void (*show)(XDriver&, XWindowId);
  // The window keeps the input focus while hidden, so that held keys still reach it.
  bool keepsFocus;
};

void PrintTo(const HideCase& c, std::ostream* out) { *out << c.name; }

const HideCase kHideCases[] = {
    {.name = "Unmapped",
     .hide = [](XDriver& x, XWindowId w) { x.Hide(w); },
     .show = [](XDriver& x, XWindowId w) { x.Show(w); },
     .keepsFocus = false},
    {.name = "MinimisedStillMapped",
     .hide = [](XDriver& x, XWindowId w) { x.Minimise(w); },
     .show = [](XDriver& x, XWindowId w) { x.Restore(w); },
     .keepsFocus = true},
    {.name = "Covered",
     .hide = [](XDriver& x, XWindowId w) { x.Cover(w); },
     .show = [](XDriver& x, XWindowId) { x.Uncover(); },
     .keepsFocus = true},
};

class HiddenWindowTest : public ShownWindow, public ::testing::WithParamInterface<HideCase> {
 protected:
  // Processor time the program takes over a second.
  double CpuOverASecond() {
    const double before = program->process().CpuSeconds();
    std::this_thread::sleep_for(Millis(1000));
    return program->process().CpuSeconds() - before;
  }
};

TEST_P(HiddenWindowTest, DrawsNoFramesWhileHiddenAndTheCurrentStateOnShowing) {
  const HideCase& c = GetParam();
  const double visible = CpuOverASecond();
  c.hide(x, program->window());
  std::this_thread::sleep_for(kSettle);
  const double hidden = CpuOverASecond();
  std::printf("processor time over a second: %.3f s visible, %.3f s hidden\n", visible, hidden);
  EXPECT_LT(hidden, kHiddenCpuBound) << "the program kept working while hidden; " << program->Describe();
  ASSERT_TRUE(program->process().Running()) << program->Describe();

  if (c.keepsFocus) program->Hold(Key::Left, kTurnHold);
  c.show(x, program->window());
  const Image shown = program->WaitForStill();
  if (!c.keepsFocus) {
    EXPECT_EQ(shown, firstPerson) << "after showing: " << DescribeDifference(shown, firstPerson);
    return;
  }
  EXPECT_NE(shown, firstPerson) << "the left arrow held while hidden did not turn";
  EXPECT_TRUE(TicksOf(folder, 'L', shown, start, kMostTicks).has_value())
      << "after showing, the picture is no frame of 1 to " << kMostTicks << " left-arrow ticks";
}

TEST_P(HiddenWindowTest, CloseRequestWhileHiddenEndsTheProgram) {
  GetParam().hide(x, program->window());
  std::this_thread::sleep_for(kSettle);
  program->Close();
  EXPECT_EQ(program->process().WaitForExit(Millis(1000)), 0) << "stderr: " << program->Stderr();
}

INSTANTIATE_TEST_SUITE_P(EachWay, HiddenWindowTest, ::testing::ValuesIn(kHideCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
