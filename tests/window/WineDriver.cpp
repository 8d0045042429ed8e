#include "tests/window/WineDriver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/ChildProcess.h"

// With wine's debug channels off, standard error is left to the program's own text, which the
// tests compare exactly.
Environment WineDriver::ProgramEnvironment() const {
  return {{"DISPLAY", DisplayName()}, {"WINEDEBUG", "-all"}, {"WAYLAND_DISPLAY", std::nullopt}};
}

std::vector<std::string> WineDriver::Command(const std::string& program) const {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin";
  // The last entry has no colon: find gives npos, min cuts it to size(), and start then passes the
  // end and stops the loop.
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path wine = std::filesystem::path(folders.substr(start, end - start)) / "wine";
    if (access(wine.c_str(), X_OK) == 0) return {wine.string(), program};
    start = end + 1;
  }
  return {"/usr/bin/wine", program};
}

XWindowId WineDriver::FindBox(pid_t pid, XWindowId, const std::string& title) {
  return XDriver::FindWindow(pid, title);
}

std::optional<WineDriver::Frame> WineDriver::FrameOf(XWindowId window) {
  const std::optional<WindowSize> outer = XDriver::InnerSize(window);
  if (!outer) return std::nullopt;
  const auto key = std::make_tuple(window, outer->width, outer->height);
  if (const auto known = frames_.find(key); known != frames_.end()) return known->second;
  // In the program's environment, so that it asks the same wine about the same display.
  std::vector<std::string> command = Command(frameProgram_);
  command.push_back(Caption(window));
  const ChildResult told = RunChild({.argv = command, .timeoutSeconds = 30, .env = ProgramEnvironment()});
  Frame frame;
  WindowSize size;
  if (told.exitStatus != 0 || std::sscanf(told.out.c_str(), "%d %d %d %d %d %d", &frame.left, &frame.top, &frame.right,
                                          &frame.bottom, &size.width, &size.height) != 6)
    return std::nullopt;
  // Measured at another size, the window changing meanwhile: right for now, not kept for this size.
  if (size == *outer) frames_[key] = frame;
  return frame;
}

std::optional<WindowSize> WineDriver::InnerSize(XWindowId window) {
  const std::optional<WindowSize> outer = XDriver::InnerSize(window);
  const std::optional<Frame> frame = FrameOf(window);
  if (!outer || !frame) return std::nullopt;
  return WindowSize{outer->width - frame->left - frame->right, outer->height - frame->top - frame->bottom};
}

std::optional<Image> WineDriver::Capture(XWindowId window) {
  const std::optional<WindowSize> inner = InnerSize(window);
  const std::optional<Frame> frame = FrameOf(window);
  if (!inner || !frame) return std::nullopt;
  return CaptureArea(window, frame->left, frame->top, inner->width, inner->height);
}

void WineDriver::Resize(XWindowId window, int width, int height) {
  const std::optional<WindowSize> outer = XDriver::InnerSize(window);
  const std::optional<WindowSize> inner = InnerSize(window);
  if (!outer || !inner) return;
  // Wine follows the pointer in steps; a few moves on the way let it see the drag.
  const int fromX = outer->width - 2, fromY = outer->height - 2;
  // The frame keeps its thickness, so the corner travels as far as the inner area grows: from 503
  // to 640 wide it moves 137 pixels, from x 509 to 646.
  const int toX = fromX + width - inner->width, toY = fromY + height - inner->height;
  PointAt(window, fromX, fromY);
  Button(true);
  for (int step = 1; step <= 4; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PointAt(window, fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Button(false);
}

void WineDriver::ClickClose(XWindowId window) {
  const std::optional<WindowSize> outer = XDriver::InnerSize(window);
  // Twelve pixels down lies within the 23 pixel caption.
  if (outer) Click(window, outer->width - 12, 12);
}
