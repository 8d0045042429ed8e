#pragma once
// Drives Windows programs run by wine on an X display. Without a window
// manager wine draws each window's frame itself, inside the window's X
// window: the inner area is that window less the frame, and a resize is a
// drag of the frame's corner, as a user makes it.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/window/XDriver.h"

class WineDriver : public XDriver {
 public:
  // frameProgram: the Windows build's window-frame.exe, which tells where wine
  // puts a window's inner area (its caption's height differs between versions).
  WineDriver(const std::string& display, std::string frameProgram)
      : XDriver(display), frameProgram_(std::move(frameProgram)) {}

  Environment ProgramEnvironment() const override;
  // wine as found on PATH.
  std::vector<std::string> Command(const std::string& program) const override;
  // The message box is a window of its own, owned by no X window.
  XWindowId FindBox(pid_t pid, XWindowId owner, const std::string& title) override;
  std::optional<WindowSize> InnerSize(XWindowId window) override;
  std::optional<Image> Capture(XWindowId window) override;
  void Resize(XWindowId window, int width, int height) override;
  // A click on the close button at the caption's right end.
  void ClickClose(XWindowId window);

 private:
  struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  // The window's frame as wine has it, asked of wine once for each size of
  // the window (full screen has none); null when wine cannot tell.
  std::optional<Frame> FrameOf(XWindowId window);

  std::string frameProgram_;
  std::map<std::tuple<XWindowId, int, int>, Frame> frames_;  // by window, width and height
};
