// A frame shown in the program's real window: the present alone, and the
// present after drawing the first-person view, as the frame loop runs them.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/FrmMain.h"
#include "platform/SdlWindow.h"
#include "tools/bench/Benchmarks.h"

namespace {

constexpr FrameSize kWindowSize = kFrameSizes[0];

// SdlWindow::Open ends the process when it finds no display, so look first,
// the way it looks: at the environment, then at what SDL can open.
bool DisplayAvailable() {
  static const bool available = [] {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shows = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    // Stay connected when it shows: the window then opens on this connection.
    // Xvfb may hang up on a new connection made right after one was closed.
    if (!shows) SDL_Quit();
    return shows;
  }();
  return available;
}

// One window for every run of the window benchmarks: opening one costs far
// more than the frames measured.
SdlWindow& BenchWindow() {
  static const std::unique_ptr<SdlWindow> window =
      SdlWindow::Open("raycaster-bench", kWindowSize.width, kWindowSize.height);
  return *window;
}

void WindowFrames(benchmark::State& state, bool drawView) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display could be opened (set DISPLAY); window benchmarks skipped");
    return;
  }
  SdlWindow& window = BenchWindow();
  FrmMain form(window, FrmMain::DefaultMapPath());
  form.Resize();
  form.ResetChar();
  form.View3D = true;
  form.RunFrame();
  for (auto _ : state) {
    if (drawView) form.RunFrame();
    else window.PumpEvents();
  }
}

}  // namespace

void RegisterWindowBenchmarks() {
  const std::string size = SizeName(kWindowSize);
  benchmark::RegisterBenchmark(("Window/present-only/" + size).c_str(), WindowFrames, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("Window/first-person/" + size).c_str(), WindowFrames, true)
      ->Unit(benchmark::kMicrosecond);
}
