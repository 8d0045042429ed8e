#pragma once
// The real program started from a ProgramFolder, with its main window found on
// the display, and the waits a test needs: the program draws back to back, so
// every picture is polled for instead of slept for.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/ChildProgram.h"
#include "tests/window/Image.h"
#include "tests/window/ProgramFolder.h"
#include "tests/window/XDriver.h"

using Millis = std::chrono::milliseconds;

// Asks done every 20 ms until it says yes (true) or the timeout has passed (false).
template <typename Done>
bool PollUntil(Millis timeout, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Millis(20));
  }
}

inline constexpr const char* kCaption = "Tolvar's  raycaster";
inline constexpr const char* kErrorTitle = "Operation aborted";
// Long enough for a loaded CI machine; a healthy program needs a few frames.
inline constexpr Millis kPictureTimeout{3000};
// A box of the system's may come from a dialog program that starts slowly on a loaded machine.
inline constexpr Millis kBoxTimeout{10000};
// A key is held across at least one 20 ms poll of the arrow keys.
inline constexpr Millis kHold{200};

class ProgramWindow {
 public:
  // Starts the program with the given arguments, in the given working
  // directory ("" for the test's own); window() stays 0 when no window shows in time.
  ProgramWindow(XDriver& x, const ProgramFolder& folder, bool unprivileged = false,
                const std::vector<std::string>& args = {}, const std::string& cwd = "");

  // The program's main window, found again if the one found before is gone.
  XWindowId window();
  ChildProgram& process() { return *process_; }
  std::string Stderr() const { return ReadTextFile(stderrPath_); }
  // For failure messages: whether the process runs, the window's state, stderr.
  std::string Describe();

  // An empty image when the window cannot be read.
  Image Capture();
  // Captures until the picture equals expected; returns the last capture.
  Image WaitForPicture(const Image& expected, Millis timeout = kPictureTimeout);
  // Captures until the picture differs from before; returns the last capture.
  Image WaitForChange(const Image& before, Millis timeout = kPictureTimeout);
  // Captures until two captures a moment apart are equal.
  Image WaitForStill(Millis timeout = kPictureTimeout);
  // Waits for the window's error box; 0 when none shows in time.
  XWindowId WaitForErrorBox(Millis timeout = kBoxTimeout);
  // Does what should dismiss the box, again if the first try came before the
  // box took the focus; the exit status, nullopt while the program runs on.
  std::optional<int> DismissErrorBox(XWindowId box, const std::function<void()>& dismiss);
  std::optional<int> DismissErrorBox(XWindowId box, Key key = Key::Return);

  // Key down, a pause, key up, with the focus given to the window first.
  void Hold(Key key, Millis time = kHold) { HoldAll({key}, time); }
  void HoldAll(const std::vector<Key>& keys, Millis time);
  void Tap(Key key) { Hold(key, Millis(30)); }
  void Close() { x_.RequestClose(window()); }

  // Captures made so far, for a soak's report.
  long captures() const { return captures_; }

 private:
  XDriver& x_;
  std::string stderrPath_;
  std::unique_ptr<ChildProgram> process_;
  XWindowId window_ = 0;
  long captures_ = 0;
};

// The snapshot tool's picture of a map: first-person view or, with mapView,
// the top-down map; pose as "X,Y,ANGLE" and key ticks as --ticks takes them, when given.
Image Snapshot(const ProgramFolder& folder, const std::string& mapPath, int width, int height, bool mapView = false,
               const std::string& pose = "", const std::string& ticks = "");
// How many 20 ms ticks of the arrow (L, R, U or D) give this picture in the
// snapshot tool at this size; nullopt when no number up to the limit does.
std::optional<int> TicksOf(const ProgramFolder& folder, char arrow, const Image& shown, WindowSize size,
                           int limit = 100);
