// The window's present, in this process: any surface shows at the window's
// top-left corner exactly as drawn, with black wherever it does not reach,
// through every presenter, on X11 and as a native Wayland client.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/sdl/SdlWindow.h"
#include "tests/window/ProgramWindow.h"
#include "tests/window/WindowFixture.h"

// Beside the type, where the test's printing finds it.
void PrintTo(Presenter p, std::ostream* out) {
  *out << (p == Presenter::StreamingTexture ? "Texture" : p == Presenter::WindowSurface ? "WindowSurface" : "SharedImage");
}

namespace {

constexpr const char* kTitle = "present test";
// Odd sizes, so that rows end partway through a vector's width.
constexpr int kWindowWidth = 61, kWindowHeight = 47;

// Every channel differs from the others and from pixel to pixel.
Colour Pattern(int x, int y) { return MakeColour((x * 37 + 5) & 255, (y * 91 + 17) & 255, (x * 13 + y * 7 + 200) & 255); }

// What a window of the given size in pixels should show of a surface of the given size.
Image Expected(WindowSize window, int width, int height) {
  Image image{window.width, window.height, {}};
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const Colour c = x < width && y < height ? Pattern(x, y) : kBackground;
      image.rgb.push_back(c & ~kOpaque);
    }
  }
  return image;
}

struct PresentCase {
  const char* name;
  int width;
  int height;
};

void PrintTo(const PresentCase& c, std::ostream* out) { *out << c.name; }

// This process opens the window: the display's environment becomes its own.
class InThisProcess : public WindowFixture {
 protected:
  using WindowFixture::WindowFixture;

  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [name, value] : x.ProgramEnvironment()) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
};

class PresentTest : public InThisProcess,
                    public ::testing::WithParamInterface<std::tuple<Server, Presenter, PresentCase>> {
 protected:
  PresentTest() : InThisProcess(std::get<0>(GetParam())) {}
};

TEST_P(PresentTest, ShowsTheSurfaceAtTheTopLeftAndBlackBeyondIt) {
  const auto [server, presenter, c] = GetParam();
  if (presenter == Presenter::WindowSurface && x.Scale() != 1)
    GTEST_SKIP() << "SDL 2.26's window surface has the window's size in units, not pixels: on a scaled "
                    "output the compositor scales it up (the program puts its own buffers there)";
  const auto window = SdlWindow::Open(kTitle, kWindowWidth, kWindowHeight, presenter);
  ASSERT_EQ(window->Presenting(), presenter) << "a display with shared memory takes every way";
  const WindowSize pixels = x.InPixels(kWindowWidth, kWindowHeight);
  // The pattern drawn anew into each surface the window hands out, as frames are.
  const auto drawAndPresent = [&] {
    Surface& surface = window->FrameSurface(static_cast<float>(c.width), static_cast<float>(c.height));
    for (int row = 0; row < std::min(c.height, pixels.height); ++row)
      for (int column = 0; column < std::min(c.width, pixels.width); ++column)
        surface.At(column, row) = Pattern(column, row);
    window->Present({});
  };
  for (int frame = 0; frame < 3; ++frame) drawAndPresent();
  if (presenter == Presenter::SharedImage && c.width == pixels.width && c.height == pixels.height) {
    EXPECT_TRUE(PixelsLent(window->FrameSurface(static_cast<float>(c.width), static_cast<float>(c.height))))
        << "a frame of the window's size is drawn where the display reads it";
  }

  const Image expected = Expected(pixels, c.width, c.height);
  Image shown;
  const auto deadline = std::chrono::steady_clock::now() + kPictureTimeout;
  while (shown != expected && std::chrono::steady_clock::now() < deadline) {
    for (WindowEvent event; window->PollEvent(event);) {
      ASSERT_FALSE(event.kind == WindowEvent::Kind::Close) << "a Close, though the window is there";
    }
    drawAndPresent();
    const XWindowId id = x.FindWindow(getpid(), kTitle);
    shown = id ? x.Capture(id).value_or(Image{}) : Image{};
    std::this_thread::sleep_for(Millis(10));
  }
  EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PresentTest,
    ::testing::Combine(kEitherServer,
                       ::testing::Values(Presenter::SharedImage, Presenter::WindowSurface, Presenter::StreamingTexture),
                       ::testing::Values(PresentCase{"Empty", 0, 0}, PresentCase{"NoColumns", 0, kWindowHeight},
                                         PresentCase{"NoRows", kWindowWidth, 0}, PresentCase{"Smaller", 37, 29},
                                         PresentCase{"Exact", kWindowWidth, kWindowHeight},
                                         PresentCase{"WiderAndShorter", 200, 20},
                                         PresentCase{"Largest", 16384, 16384})),
    [](const auto& info) {
      return ::testing::PrintToString(std::get<1>(info.param)) + std::get<2>(info.param).name +
             ServerName(std::get<0>(info.param));
    });

// Whatever presents into it, an X11 window destroyed by another client, as
// xdotool windowclose does, brings a Close, and only then.
class DestroyedFromOutsideTest : public InThisProcess, public ::testing::WithParamInterface<Presenter> {};

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::exit(2);
}

// Frames, with the events between them, until the window is gone; then the
// program's end on the Close that this brings, as the program ends on any.
[[noreturn]] void PresentUntilDestroyed(XDriver& x, Presenter presenter) {
  const auto window = SdlWindow::Open(kTitle, kWindowWidth, kWindowHeight, presenter);
  const auto closedAfterAFrame = [&] {
    bool closed = false;
    for (WindowEvent event; window->PollEvent(event);) closed |= event.kind == WindowEvent::Kind::Close;
    window->FrameSurface(kWindowWidth, kWindowHeight);
    window->Present({});
    return closed;
  };
  XWindowId id = 0;
  int frames = 0;
  const bool shown = PollUntil(kPictureTimeout, [&] {
    if (closedAfterAFrame()) Fail("a Close, though the window is there");
    if (!id) id = x.FindWindow(getpid(), kTitle);
    return id && ++frames > 10;
  });
  if (!shown) Fail("the window never showed");
  x.CloseWindow(id);
  if (PollUntil(Millis(1000), closedAfterAFrame)) window->EndProgram(0);
  Fail("no Close within a second of the window's end");
}

TEST_P(DestroyedFromOutsideTest, EndsTheProgramWithStatusZeroAndNoMessage) {
  // In a child that starts afresh, with a display connection of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PresentUntilDestroyed(x, GetParam()), ::testing::ExitedWithCode(0), "^$");
}

INSTANTIATE_TEST_SUITE_P(EveryPresenter, DestroyedFromOutsideTest,
                         ::testing::Values(Presenter::SharedImage, Presenter::WindowSurface, Presenter::StreamingTexture),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
