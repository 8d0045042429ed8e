// Frames shown in the program's real window, opened at the size measured: the
// present alone, and the present after drawing a view, as the frame loop runs
// them. The present through a streaming texture is measured beside them.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/FrmMain.h"
#include "platform/sdl/SdlWindow.h"
#include "render/Kernels.h"
#include "render/View3D.h"
#include "tools/bench/AllocationCount.h"
#include "tools/bench/Benchmarks.h"

namespace {

enum class Frame { PresentOnly, FirstPerson, Map };

struct WindowCase {
  Frame frame;
  FrameSize size;
  Presenter presenter = Presenter::SharedImage;
  // A first-person frame drawn with these kernels rather than the chosen ones.
  const ViewKernels* kernels = nullptr;
};

// SdlWindow::Open ends the process when it finds no display, so look first,
// the way it looks: at the environment, then at what SDL can open.
bool DisplayAvailable() {
  static const bool available = [] {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shows = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    // Stay connected when it shows: every window then opens on this connection.
    // Xvfb may hang up on a new connection made right after one was closed.
    if (!shows) SDL_Quit();
    return shows;
  }();
  return available;
}

bool ScreenHolds(FrameSize size) {
  SDL_Rect bounds{};
  return SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w >= size.width && bounds.h >= size.height;
}

// One window at a time, kept while benchmarks of the same size and presenter
// follow each other: opening one costs far more than the frames measured.
SdlWindow& BenchWindow(FrameSize size, Presenter presenter) {
  static std::unique_ptr<SdlWindow> window;
  static FrameSize openSize{};
  static Presenter openPresenter{};
  if (!window || openSize.width != size.width || openSize.height != size.height || openPresenter != presenter) {
    window.reset();
    window = SdlWindow::Open("raycaster-bench", size.width, size.height, presenter);
    openSize = size;
    openPresenter = presenter;
  }
  return *window;
}

void WindowFrames(benchmark::State& state, const std::string& name, WindowCase c) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display could be opened (set DISPLAY); window benchmarks skipped");
    return;
  }
  if (!ScreenHolds(c.size)) {
    state.SkipWithError(("the screen is smaller than " + SizeName(c.size) + "; skipped").c_str());
    return;
  }
  SdlWindow& window = BenchWindow(c.size, c.presenter);
  FrmMain form(window, FrmMain::DefaultMapPath());
  form.Resize();
  form.ResetChar();
  form.View3D = c.frame != Frame::Map;
  FirstPersonFrame frame;
  frame.keepRays = false;
  // The first frames size the window surface and the buffers behind it.
  for (int i = 0; i < 3; ++i) {
    form.RunFrame();
    if (c.kernels) DrawView3D(form.picBoard, frame, *c.kernels);
  }
  const std::uint64_t before = AllocationCount(), cBefore = CAllocationCount();
  for (auto _ : state) {
    if (c.frame == Frame::PresentOnly) {
      window.PumpEvents();
    } else if (c.kernels) {
      window.PumpEvents();
      DrawView3D(form.picBoard, frame, *c.kernels);
    } else {
      form.RunFrame();
    }
  }
  const auto perFrame = [&](std::uint64_t count) {
    return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
  };
  // The renderer's threads allocate on their own, which is no fault of the
  // program's frames; only the window surface's frames must not.
  if (c.presenter != Presenter::StreamingTexture) ReportAllocations(state, name, AllocationCount() - before);
  else state.counters["allocs"] = perFrame(AllocationCount() - before);
  // Not the program's: Xlib allocates for the reply that SDL's update waits for.
  state.counters["c_allocs"] = perFrame(CAllocationCount() - cBefore);
}

void Register(const std::string& kind, WindowCase c) {
  const std::string name = "Window/" + kind + "/" + SizeName(c.size);
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { WindowFrames(state, name, c); })
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

void RegisterWindowBenchmarks() {
  for (const FrameSize size : kFrameSizes) {
    Register("present-only", {Frame::PresentOnly, size});
    Register("first-person", {Frame::FirstPerson, size});
    // Not targets: SDL's window surface alone, and a streaming texture through
    // SDL's renderer, as the window presented before.
    Register("sdl-surface-present-only", {Frame::PresentOnly, size, Presenter::WindowSurface});
    Register("sdl-surface-first-person", {Frame::FirstPerson, size, Presenter::WindowSurface});
    Register("texture-present-only", {Frame::PresentOnly, size, Presenter::StreamingTexture});
  }
  Register("map", {Frame::Map, kFrameSizes[0]});
  // What the fast kernels give the window.
  for (const FrameSize size : kFrameSizes)
    for (const ViewKernels* kernels : KernelVariants()) {
      const std::string suffix = std::string("first-person-") + kernels->name;
      Register(suffix, {Frame::FirstPerson, size, Presenter::SharedImage, kernels});
      // Where the present waits for the server, as through SDL's window
      // surface, none of the drawing hides behind the server's copy.
      Register("sdl-surface-" + suffix, {Frame::FirstPerson, size, Presenter::WindowSurface, kernels});
    }
}
