#pragma once
// The browser backend: the page's canvas as the window, its keys, and the
// page's own error box. The page's script (page.js) keeps the keys held and
// the keys typed between frames; the loop runs one turn in each frame the
// browser draws, and Present puts the frame on the canvas.
#include <cstdint>
#include <string>

#include "platform/Backend.h"
#include "platform/KeyTimer.h"

class WebWindow : public Backend {
 public:
  WebWindow();
  ~WebWindow() override;

  float InnerWidth() const override { return static_cast<float>(width_); }
  float InnerHeight() const override { return static_cast<float>(height_); }
  bool PollEvent(WindowEvent& event) override;
  bool TickDue() override { return keyTimer_.TakeTick(KeyTimer::Clock::now()); }
  HeldKeys KeysHeld() const override;
  void FocusDrawingArea() override;
  Surface& FrameSurface(float width, float height) override;
  void Present(const ShownView& shown) override;
  void ReleaseSurfaces() override { surface_ = Surface{}; }
  [[noreturn]] void RunTurns(const std::function<void()>& turn) override;

  const TextDrawer& Text() const override;
  // The page puts the maps into the program's own file system, at its root.
  std::string ProgramDirectory() const override { return "/"; }
  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

  // What the frame on the canvas shows, for the page's script.
  const ShownView& Shown() const { return shown_; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool checkSize_ = true;  // the next poll first looks at the canvas's size
  Surface surface_;
  ShownView shown_;
  KeyTimer keyTimer_{KeyTimer::Clock::now()};
};
