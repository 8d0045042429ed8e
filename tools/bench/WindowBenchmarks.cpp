// Frames shown in the program's real window, opened at the size measured: the
// server's put of a prepared image alone, the present alone, and the present
// after drawing a view, as the frame loop runs them. The present through a
// streaming texture is measured beside them.
#include <memory>
#include <vector>

#include "app/KeyboardMotion.h"
#include "app/MainWindow.h"
#include "platform/sdl/DisplayCheck.h"
#include "platform/sdl/SdlWindow.h"
#include "render/Angles.h"
#include "render/Kernels.h"
#include "render/View3D.h"
#include "tools/bench/AllocationCount.h"
#include "tools/bench/Benchmarks.h"

namespace {

enum class Frame { PutFloor, PresentOnly, FirstPerson, Map };

struct WindowCase {
  Frame frame;
  FrameSize size;
  Presenter presenter = Presenter::SharedImage;
  // A first-person frame drawn with these kernels rather than the chosen ones.
  const ViewKernels* kernels = nullptr;
  // The view turns by one key tick before every frame, as a held arrow key
  // turns it, so that no frame is one the display's images still hold.
  bool turning = false;
};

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

void PutFloorFrames(benchmark::State& state, SdlWindow& window) {
  if (!window.PutFloor()) {
    state.SkipWithError("the display takes no shared image of this size; skipped");
    return;
  }
  for (auto _ : state) window.PutFloor();
}

void WindowFrames(benchmark::State& state, const std::string& name, WindowCase c) {
  if (!DisplayShowsWindows()) {
    state.SkipWithError("no display could be opened (set DISPLAY); window benchmarks skipped");
    return;
  }
  if (!ScreenHolds(c.size.width, c.size.height)) {
    state.SkipWithError(("the screen is smaller than " + SizeName(c.size) + "; skipped").c_str());
    return;
  }
  SdlWindow& window = BenchWindow(c.size, c.presenter);
  if (c.frame == Frame::PutFloor) {
    PutFloorFrames(state, window);
    return;
  }
  MainWindow form(window, MainWindow::DefaultMapPath(window.ProgramDirectory()));
  form.Start();
  form.View3D = c.frame != Frame::Map;
  FirstPersonFrame frame;
  frame.keepRays = false;
  WindowEvent event;
  // A turn of the program's loop, or the present alone, or a turn whose frame
  // is drawn with the given kernels.
  const auto turn = [&] {
    if (c.frame == Frame::PresentOnly) {
      window.Present({});
    } else if (c.kernels) {
      while (window.PollEvent(event)) {
      }
      DrawView3D(window.FrameSurface(form.board.width, form.board.height), form.world.grid, form.world.player, frame,
                 *c.kernels);
      window.Present({});
    } else {
      if (c.turning) form.world.player.angle = NormaliseAngle(form.world.player.angle + TurnStep());
      form.RunTurn();
    }
  };
  // The first frames size the window surface and the buffers behind it.
  for (int i = 0; i < 3; ++i) {
    form.RunTurn();
    turn();
  }
  const std::uint64_t before = AllocationCount(), cBefore = CAllocationCount();
  for (auto _ : state) turn();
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
    // The server's own cost of a present, which no frame can undercut.
    Register("put-floor", {Frame::PutFloor, size});
    Register("present-only", {Frame::PresentOnly, size});
    Register("first-person", {Frame::FirstPerson, size});
    Register("first-person-turning", {.frame = Frame::FirstPerson, .size = size, .turning = true});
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
