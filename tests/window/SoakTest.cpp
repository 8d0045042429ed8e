// A soak of the real window, bounded in time (RAYCASTER_SOAK_SECONDS, 60 by
// default): held arrows, Space and Enter storms, resizes from 1x1 to 3000x2000,
// hiding and showing, and walks far off the grid. The program must stay alive,
// show a new frame within a second of Space, keep its resident memory flat
// after the first cycle, and end with status 0 on a close request.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/support/TempDir.h"
#include "tests/window/WindowFixture.h"

namespace {

constexpr Millis kResponse{1000};
// Growth allowed between the end of the first cycle and the end of the run: the
// heap may keep some of the 3000x2000 buffers, a leak per frame grows far more.
constexpr long kRssSlackKiB = 16 * 1024;

// Under AddressSanitizer freed memory waits in a quarantine of its own, so the
// resident size says nothing about leaks there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRssMeaningful = false;
#elif defined(__has_feature)
constexpr bool kRssMeaningful = !__has_feature(address_sanitizer);
#else
constexpr bool kRssMeaningful = true;
#endif

int SoakSeconds() {
  const char* text = std::getenv("RAYCASTER_SOAK_SECONDS");
  return text && std::atoi(text) > 0 ? std::atoi(text) : 60;
}

unsigned Seed() {
  const char* text = std::getenv("RAYCASTER_SOAK_SEED");
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : std::random_device{}();
}

class SoakTest : public WindowFixture {
 protected:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  Millis Pause(int low, int high) { return Millis(Between(low, high)); }
  void Sleep(int low, int high) { std::this_thread::sleep_for(Pause(low, high)); }

  void ExpectAlive(const char* phase) {
    ASSERT_TRUE(program->process().Running()) << "the program ended during " << phase << "; stderr: "
                                              << program->Stderr();
  }

  // Space must bring a new frame within a second.
  void ExpectResponsive(const char* phase) {
    ExpectAlive(phase);
    const Image before = program->WaitForStill();
    program->Tap(Key::Space);
    const Image after = program->WaitForChange(before, kResponse);
    ASSERT_NE(after, before) << "no new frame within 1 s of Space, " << phase;
  }

  void HeldArrows() {
    static const Key kArrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};
    for (int i = Between(5, 15); i > 0; --i) {
      std::vector<Key> keys{kArrows[Between(0, 3)]};
      if (Between(0, 2) == 0) keys.push_back(kArrows[Between(0, 3)]);
      if (keys.size() == 2 && keys[0] == keys[1]) keys.pop_back();
      program->HoldAll(keys, Pause(20, 400));
    }
    ExpectAlive("held arrows");
  }

  void Storm() {
    for (int i = Between(10, 40); i > 0; --i) {
      program->Hold(Between(0, 1) ? Key::Space : Key::Return, Millis(5));
      Sleep(0, 15);
    }
    ExpectAlive("a Space and Enter storm");
  }

  void Resizes() {
    const WindowSize sizes[] = {{1, 1}, {Between(2, 200), Between(2, 200)}, {3000, 2000},
                                {Between(200, 1500), Between(1, 900)}, {1, Between(1, 2000)}, {3000, 1}};
    for (const WindowSize& size : sizes) {
      x.Resize(program->window(), size.width, size.height);
      Sleep(20, 200);
      if (Between(0, 1)) program->Tap(Key::Space);
      if (size == (WindowSize{3000, 2000})) ExpectResponsive("at 3000x2000");
      ExpectAlive("resizing");
      if (HasFatalFailure()) return;
    }
    ++resizes_;
    x.Resize(program->window(), 503, 380);
  }

  void HideAndShow() {
    x.Hide(program->window());
    Sleep(50, 300);
    if (Between(0, 1)) x.Resize(program->window(), Between(100, 900), Between(100, 700));
    x.Show(program->window());
    for (int wait = 0; wait < 100 && !x.Viewable(program->window()); ++wait) Sleep(10, 10);
    ASSERT_TRUE(x.Viewable(program->window())) << "the window did not show again";
    ++hides_;
    ExpectResponsive("after hiding and showing");
    x.Resize(program->window(), 503, 380);
  }

  // Forward for a few seconds, turning now and then: far beyond the grid's edge.
  void WalkOffTheGrid() {
    x.Focus(program->window());
    x.Press(Key::Up);
    for (int i = Between(3, 8); i > 0; --i) {
      Sleep(100, 400);
      program->Hold(Between(0, 1) ? Key::Left : Key::Right, Pause(20, 100));
    }
    x.Release(Key::Up);
    ExpectResponsive("far off the grid");
  }

  // Enter puts the player back on the start cell: the picture must then be
  // exactly one of the two views of the start pose.
  void ExpectStartPose() {
    program->Tap(Key::Return);
    Image seen;
    for (int i = 0; i < 150 && seen != firstPerson && seen != mapView; ++i) {
      std::this_thread::sleep_for(Millis(20));
      seen = program->Capture();
    }
    EXPECT_TRUE(seen == firstPerson || seen == mapView)
        << "after Enter: " << DescribeDifference(seen, firstPerson) << " from the first-person view, "
        << DescribeDifference(seen, mapView) << " from the map view";
  }

  void Cycle() {
    HeldArrows();
    if (!HasFatalFailure()) Storm();
    if (!HasFatalFailure()) Resizes();
    if (!HasFatalFailure()) HideAndShow();
    if (!HasFatalFailure()) WalkOffTheGrid();
    if (!HasFatalFailure()) Storm();
    if (HasFatalFailure()) return;
    x.Resize(program->window(), 503, 380);
    ExpectResponsive("at the end of a cycle");
    ExpectStartPose();
  }

  std::mt19937 random;
  Image firstPerson, mapView;
  int resizes_ = 0, hides_ = 0;
};

TEST_F(SoakTest, StaysAliveResponsiveAndFlatUntilClosed) {
  const unsigned seed = Seed();
  random.seed(seed);
  const int seconds = SoakSeconds();
  folder.WriteMap(kPillarRoom);
  firstPerson = Snapshot(folder, folder.MapPath(), 503, 380);
  mapView = Snapshot(folder, folder.MapPath(), 503, 380, true);
  const auto start = std::chrono::steady_clock::now();
  Start();
  ASSERT_NE(program->window(), 0u) << program->Describe();
  x.Move(program->window(), 0, 0);  // so that large sizes still show their top-left part
  const Image first = program->WaitForPicture(firstPerson);
  ASSERT_EQ(first, firstPerson) << "first frame: " << DescribeDifference(first, firstPerson);
  const long rssStart = program->process().ResidentKiB();

  long rssWarm = 0, rssEnd = 0, rssMax = 0;
  int cycles = 0;
  do {
    Cycle();
    if (HasFatalFailure()) break;
    ++cycles;
    rssEnd = program->process().ResidentKiB();
    rssMax = std::max(rssMax, rssEnd);
    if (cycles == 1) rssWarm = rssEnd;
  } while (cycles < 2 || std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("soak: seed %u, %.1f s, %d cycles, %ld captures, %ld keys, %d resize series, %d hides\n", seed, elapsed,
              cycles, program->captures(), x.presses(), resizes_, hides_);
  std::printf("soak: VmRSS %ld KiB at start, %ld after the first cycle, %ld at the end, %ld at most\n", rssStart,
              rssWarm, rssEnd, rssMax);
  if (HasFatalFailure()) return;
  if (kRssMeaningful) EXPECT_LE(rssEnd, rssWarm + kRssSlackKiB) << "resident memory grew after the first cycle";
  else std::printf("soak: resident memory not judged under AddressSanitizer\n");
  program->Close();
  EXPECT_EQ(program->process().WaitForExit(kResponse), 0) << "stderr: " << program->Stderr();
}

}  // namespace
