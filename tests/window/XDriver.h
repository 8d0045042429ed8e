#pragma once
// A client of an X display ($DISPLAY unless named) that finds, watches and drives other
// programs' windows: captures, XTest keys, resizes and close requests. There is
// no window manager, so the driver gives the focus itself.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "tests/window/Image.h"

struct _XDisplay;

using XWindowId = unsigned long;

enum class Key { Left, Right, Up, Down, Space, Return, KeypadEnter, Escape, F11 };

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

class XDriver {
 public:
  // Not connected when the name is empty.
  explicit XDriver(const std::string& display = DisplayFromEnvironment());
  ~XDriver();
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;

  static std::string DisplayFromEnvironment();
  bool Connected() const { return display_ != nullptr; }
  // The display's name, as DISPLAY gives it to a program started on it.
  const std::string& DisplayName() const { return name_; }
  WindowSize ScreenSize() const;

  // A top-level window of process pid with this _NET_WM_NAME (or WM_NAME); 0 when none.
  XWindowId FindWindow(pid_t pid, const std::string& caption);
  // A top-level window with this title that is transient for owner; 0 when none.
  XWindowId FindTransient(XWindowId owner, const std::string& title);
  std::string Caption(XWindowId window);
  std::optional<WindowSize> InnerSize(XWindowId window);
  bool Exists(XWindowId window);
  bool Viewable(XWindowId window);

  // The part of the window's inner area that lies on the screen; nullopt
  // when the window cannot be read (hidden, gone).
  std::optional<Image> Capture(XWindowId window);
  // The first icon of the window's _NET_WM_ICON, alpha dropped; nullopt when it has none.
  std::optional<Image> Icon(XWindowId window);

  void Focus(XWindowId window);
  void Press(Key key);
  void Release(Key key);
  // Key down, a pause, key up, to whatever window has the focus.
  void Tap(Key key, std::chrono::milliseconds hold = std::chrono::milliseconds(50));
  // Key presses sent so far, for a soak's report.
  long presses() const { return presses_; }
  // A click of the left button at (x, y) inside the window.
  void Click(XWindowId window, int x, int y);
  void RequestClose(XWindowId window);
  void Resize(XWindowId window, int width, int height);
  void Move(XWindowId window, int x, int y);
  void Hide(XWindowId window);
  void Show(XWindowId window);
  // Marks the window minimised and restored again in _NET_WM_STATE, as a
  // compositing window manager does while it keeps the window mapped.
  void Minimise(XWindowId window);
  void Restore(XWindowId window);
  // Lays a window of the driver's own over the whole of this one, and takes it away.
  void Cover(XWindowId window);
  void Uncover();

 private:
  std::string TextProperty(XWindowId window, const char* name, const char* type);
  long CardinalProperty(XWindowId window, const char* name);
  void Flush();

  std::string name_;
  _XDisplay* display_ = nullptr;
  // Keys now down through this driver, released at the end whatever happened,
  // since the server would keep them down for the next test.
  std::set<Key> down_;
  XWindowId cover_ = 0;
  long presses_ = 0;
};
