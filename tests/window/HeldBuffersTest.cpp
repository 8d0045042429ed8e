// A compositor that shows every frame but gives back none of the buffers they
// came in, after two frames holds both of the program's. The program then
// draws into neither, commits nothing, and rests, even when the window is
// resized meanwhile; it still takes its keys and ends when asked; and once the
// buffers come back, it shows the state reached, at the size reached.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include "tests/window/FakeCompositor.h"
#include "tests/window/WindowFixture.h"

namespace {

constexpr Millis kStartTimeout{5000};
// A loop that waits for a buffer by spinning takes a whole core.
constexpr double kRestingCpuBound = 0.1;
constexpr Millis kEndTimeout{2000};
// Larger than the first size, so that a frame of it fits no buffer made before.
constexpr int kResizedWidth = 640, kResizedHeight = 300;

class HeldBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteMap(kPillarRoom);
    ChildProgramOptions options;
    options.program = folder.Program();
    options.env = compositor.ProgramEnvironment();
    options.stderrPath = folder.Scratch("stderr.txt");
    program = std::make_unique<ChildProgram>(options);
    const bool held = PollUntil(kStartTimeout, [&] {
      const FakeCompositor::Seen seen = compositor.Now();
      return (seen.held == 2 && seen.keyboardFocus) || !program->Running();
    });
    ASSERT_TRUE(held && program->Running()) << "both buffers not committed in time; " << Describe();
  }

  std::string Describe() {
    const FakeCompositor::Seen seen = compositor.Now();
    const std::optional<int> status = program->WaitForExit(Millis(0));
    return std::to_string(seen.frames) + " frames in " + std::to_string(seen.buffers) + " buffers, " +
           std::to_string(seen.held) + " held, keyboard " + (seen.keyboardFocus ? "given" : "not given") +
           ", program " + (status ? "ended with status " + std::to_string(*status) : "runs") + ", stderr: \"" +
           ReadTextFile(folder.Scratch("stderr.txt")) + "\"";
  }

  Image Frame(bool mapView, int width = 503, int height = 380) {
    return Snapshot(folder, folder.MapPath(), width, height, mapView);
  }

  // Whatever else happened, no buffer was touched while the compositor held it.
  void ExpectHeldBuffersLeftAlone() {
    const FakeCompositor::Seen seen = compositor.Now();
    EXPECT_EQ(seen.heldCommitted, 0) << "a held buffer was committed again";
    EXPECT_EQ(seen.heldChanged, 0) << "a held buffer was drawn into";
    EXPECT_EQ(seen.heldDestroyed, 0) << "a held buffer was destroyed";
  }

  // Processor time over the interval, printed under the name.
  double CpuOver(Millis interval, const char* what) {
    const double before = program->CpuSeconds();
    std::this_thread::sleep_for(interval);
    const double used = program->CpuSeconds() - before;
    std::printf("processor time over %lld ms %s: %.3f s\n", static_cast<long long>(interval.count()), what, used);
    return used;
  }

  FakeCompositor compositor;
  ProgramFolder folder;
  std::unique_ptr<ChildProgram> program;
};

TEST_F(HeldBuffersTest, CommitsNothingWhileBothAreHeldAndTheCurrentStateOnceOneIsBack) {
  const FakeCompositor::Seen first = compositor.Now();
  EXPECT_EQ(first.frames, 2) << "one frame in each buffer, then none while both are held";
  EXPECT_EQ(first.last, Frame(false)) << DescribeDifference(first.last, Frame(false));

  EXPECT_LT(CpuOver(Millis(1000), "with both buffers held"), kRestingCpuBound)
      << "the program spun waiting for a buffer";

  // Space chooses the map, which cannot be shown yet.
  compositor.Tap({KEY_SPACE});
  std::this_thread::sleep_for(Millis(300));
  EXPECT_EQ(compositor.Now().frames, first.frames) << "a frame was committed while both buffers were held";

  compositor.ReleaseBuffers();
  const Image map = Frame(true);
  PollUntil(kPictureTimeout, [&] { return compositor.Now().last == map; });
  const FakeCompositor::Seen after = compositor.Now();
  EXPECT_EQ(after.last, map) << "once the buffers were back: " << DescribeDifference(after.last, map) << "; "
                             << Describe();
  EXPECT_EQ(after.buffers, 2) << "buffers were made beyond the two";
  ExpectHeldBuffersLeftAlone();
}

// The old buffers can only be replaced once they are back, and the new size
// shows in new ones while the old are gone.
TEST_F(HeldBuffersTest, AResizeWhileBothAreHeldShowsTheNewSizeOnceTheyAreBack) {
  const FakeCompositor::Seen first = compositor.Now();
  compositor.Configure(kResizedWidth, kResizedHeight);
  EXPECT_LT(CpuOver(Millis(500), "after a resize with both buffers held"), kRestingCpuBound)
      << "the program spun waiting for a buffer of the new size";
  EXPECT_TRUE(program->Running()) << Describe();
  EXPECT_EQ(compositor.Now().frames, first.frames) << "a frame was committed while both buffers were held";

  compositor.ReleaseBuffers();
  const Image resized = Frame(false, kResizedWidth, kResizedHeight);
  PollUntil(kPictureTimeout, [&] {
    const FakeCompositor::Seen seen = compositor.Now();
    return seen.last == resized && seen.held == 2;
  });
  const FakeCompositor::Seen after = compositor.Now();
  EXPECT_EQ(after.last.width, kResizedWidth) << Describe();
  EXPECT_EQ(after.last.height, kResizedHeight) << Describe();
  EXPECT_EQ(after.last, resized) << DescribeDifference(after.last, resized);
  EXPECT_EQ(after.live, 2) << "the buffers of the old size were kept beside the new; " << Describe();
  EXPECT_EQ(after.buffers, 4) << "two buffers of each size; " << Describe();
  ExpectHeldBuffersLeftAlone();
}

// What the compositor does: something first, then what ends the program.
struct CompositorStep {
  const char* name;
  void (*act)(FakeCompositor&);
};

void PrintTo(const CompositorStep& s, std::ostream* out) { *out << (*s.name ? s.name : "Nothing"); }

const CompositorStep kBeforeEnd[] = {
    {"", [](FakeCompositor&) {}},
    {"AfterAResize", [](FakeCompositor& c) { c.Configure(kResizedWidth, kResizedHeight); }},
};
const CompositorStep kEnds[] = {
    {"CloseRequest", [](FakeCompositor& c) { c.RequestClose(); }},
    {"CtrlQ", [](FakeCompositor& c) { c.Tap({KEY_LEFTCTRL, KEY_Q}); }},
};

using EndCase = std::tuple<CompositorStep, CompositorStep>;

class HeldBuffersEndTest : public HeldBuffersTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HeldBuffersEndTest, EndsTheProgram) {
  const auto& [before, end] = GetParam();
  before.act(compositor);
  std::this_thread::sleep_for(Millis(100));
  end.act(compositor);
  EXPECT_EQ(program->WaitForExit(kEndTimeout), 0) << Describe();
}

INSTANTIATE_TEST_SUITE_P(EachWay, HeldBuffersEndTest,
                         ::testing::Combine(::testing::ValuesIn(kBeforeEnd), ::testing::ValuesIn(kEnds)),
                         [](const auto& info) {
                           return std::string(std::get<1>(info.param).name) + std::get<0>(info.param).name;
                         });

}  // namespace
