// A Wayland compositor whose output has gone to sleep sends no frame callbacks:
// the program then draws nothing and waits for nothing in particular, its keys
// still work, and once the output wakes the current state shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/window/WindowFixture.h"

namespace {

// A frame loop that draws takes most of a core; one that rests wakes for key ticks only.
constexpr double kRestingCpuBound = 0.02;
// test.sh gives this weston three idle seconds, and it fades out for one more.
constexpr Millis kUntilAsleep{10000};

class SleepingOutputTest : public ShownWindow {
 protected:
  SleepingOutputTest() : ShownWindow(Server::kSleepingWayland) {}

  void SetUp() override {
    // The output may have gone to sleep before the test; input wakes it.
    WindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    x.Focus(0);
    x.Tap(Key::Control);
    ShownWindow::SetUp();
  }

  // The output faded to black, then a moment for it to go to sleep.
  void WaitUntilAsleep() {
    const bool dark = PollUntil(kUntilAsleep, [&] {
      const Image shown = program->Capture();
      return !shown.rgb.empty() && std::all_of(shown.rgb.begin(), shown.rgb.end(), [](std::uint32_t p) { return p == 0; });
    });
    ASSERT_TRUE(dark) << "the output did not go dark within " << kUntilAsleep.count() << " ms";
    std::this_thread::sleep_for(Millis(500));
  }
};

TEST_F(SleepingOutputTest, DrawsNothingWhileAsleepAndTheCurrentStateOnWaking) {
  WaitUntilAsleep();
  ASSERT_FALSE(HasFatalFailure());
  const double before = program->process().CpuSeconds();
  std::this_thread::sleep_for(Millis(1000));
  const double asleep = program->process().CpuSeconds() - before;
  std::printf("processor time over a second with the output asleep: %.3f s\n", asleep);
  EXPECT_LT(asleep, kRestingCpuBound) << "the program kept drawing for an output asleep; " << program->Describe();

  // Weston keeps the key that wakes it from the window; the next one reaches it.
  x.Focus(0);
  x.Tap(Key::Control);
  const Image awake = program->WaitForPicture(firstPerson);
  EXPECT_EQ(awake, firstPerson) << "after waking: " << DescribeDifference(awake, firstPerson);
  program->Tap(Key::Space);
  const Image map = MapFrame();
  const Image shown = program->WaitForPicture(map);
  EXPECT_EQ(shown, map) << "after waking: " << DescribeDifference(shown, map) << "; " << program->Describe();
}

TEST_F(SleepingOutputTest, CtrlQAsTheOutputWakesEndsTheProgram) {
  WaitUntilAsleep();
  ASSERT_FALSE(HasFatalFailure());
  x.Focus(0);
  x.Tap(Key::Control);
  program->HoldAll({Key::Control, Key::Q}, Millis(30));
  EXPECT_EQ(program->process().WaitForExit(Millis(1000)), 0) << "stderr: " << program->Stderr();
}

}  // namespace
