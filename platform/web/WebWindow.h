#pragma once
// The browser backend of the toolkit: the page's canvas as the window, its
// keys, and the page's own error box. The page's script (page.js) keeps the
// keys held and the events that arrive between frames; PumpEvents shows the
// last frame, gives the browser its turn until the next animation frame and
// then takes those events.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/Program.h"
#include "platform/Window.h"

class WebWindow : public Window, public ProgramBackend {
 public:
  WebWindow();
  ~WebWindow() override;

  float WindowInnerWidth() const override { return static_cast<float>(width_); }
  float WindowInnerHeight() const override { return static_cast<float>(height_); }
  void FocusSurface() override;
  void PumpEvents() override;
  bool IsKeyDown(int virtualKey) const override;

  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  void Present();
  void DeliverEvents();
  void FollowCanvasSize();

  int width_ = 0;
  int height_ = 0;
  bool drawn_ = false;  // the surface holds a frame: not before the first pump
  std::chrono::steady_clock::time_point lastTick_ = std::chrono::steady_clock::now();
};
