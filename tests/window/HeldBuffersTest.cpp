// A compositor that shows every frame but gives back none of the buffers they
// came in, after two frames holds both of the program's. The program then
// draws into neither, commits nothing, and rests; it still takes its keys and
// ends when asked; and once the buffers come back, it shows the state reached.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <string>
#include <thread>

#include "tests/window/FakeCompositor.h"
#include "tests/window/WindowFixture.h"

namespace {

constexpr Millis kStartTimeout{5000};
// A loop that waits for a buffer by spinning takes a whole core.
constexpr double kRestingCpuBound = 0.1;
constexpr Millis kEndTimeout{2000};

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

  Image Frame(bool mapView) { return Snapshot(folder, folder.MapPath(), 503, 380, mapView); }

  FakeCompositor compositor;
  ProgramFolder folder;
  std::unique_ptr<ChildProgram> program;
};

TEST_F(HeldBuffersTest, CommitsNothingWhileBothAreHeldAndTheCurrentStateOnceOneIsBack) {
  const FakeCompositor::Seen first = compositor.Now();
  EXPECT_EQ(first.frames, 2) << "one frame in each buffer, then none while both are held";
  EXPECT_EQ(first.last, Frame(false)) << DescribeDifference(first.last, Frame(false));

  const double before = program->CpuSeconds();
  std::this_thread::sleep_for(Millis(1000));
  const double held = program->CpuSeconds() - before;
  std::printf("processor time over a second with both buffers held: %.3f s\n", held);
  EXPECT_LT(held, kRestingCpuBound) << "the program spun waiting for a buffer";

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
}

struct EndCase {
  const char* name;
  void (*end)(FakeCompositor&);
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

const EndCase kEndCases[] = {
    {"CloseRequest", [](FakeCompositor& c) { c.RequestClose(); }},
    {"CtrlQ", [](FakeCompositor& c) { c.Tap({KEY_LEFTCTRL, KEY_Q}); }},
};

class HeldBuffersEndTest : public HeldBuffersTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HeldBuffersEndTest, EndsTheProgram) {
  GetParam().end(compositor);
  EXPECT_EQ(program->WaitForExit(kEndTimeout), 0) << Describe();
}

INSTANTIATE_TEST_SUITE_P(EachWay, HeldBuffersEndTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
