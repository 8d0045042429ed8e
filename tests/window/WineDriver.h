#pragma once
// Drives Windows programs run by wine on an X display. Without a window
// manager wine draws each window's frame itself, inside the window's X
// window: the inner area is that window less the frame, and a resize is a
// drag of the frame's corner, as a user makes it.
#include <string>
#include <vector>

#include "tests/window/XDriver.h"

class WineDriver : public XDriver {
 public:
  explicit WineDriver(const std::string& display) : XDriver(display) {}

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
  // Wine's frame of a resizable captioned window at 96 dots per inch; none
  // on a window that covers the screen (full screen has no frame).
  Frame FrameOf(XWindowId window);
};
