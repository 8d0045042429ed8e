#pragma once
// A client of an X display ($DISPLAY unless named) that finds, watches and drives other
// programs' windows: captures, XTest keys, resizes and close requests. There is
// no window manager, so the driver gives the focus itself.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/window/Image.h"

struct _XDisplay;

using XWindowId = unsigned long;

enum class Key { Left, Right, Up, Down, Space, Return, KeypadEnter, Escape, F11, W, A, S, D, Q, Control, Alt };

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// Environment changes for a program started on the display: a value sets, nullopt removes.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

class XDriver {
 public:
  // Not connected when the name is empty.
  explicit XDriver(const std::string& display = DisplayFromEnvironment());
  virtual ~XDriver();
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;

  static std::string DisplayFromEnvironment();
  bool Connected() const { return display_ != nullptr; }
  // The display's name, as DISPLAY gives it to a program started on it.
  const std::string& DisplayName() const { return name_; }
  // What a program needs in its environment to show its window here.
  virtual Environment ProgramEnvironment() const;
  // What a program started here adds to that to choose its error box.
  virtual Environment BoxEnvironment() const { return {}; }
  // The command line that starts a program file here, before its own arguments.
  virtual std::vector<std::string> Command(const std::string& program) const { return {program}; }
  virtual WindowSize ScreenSize() const;
  // Device pixels to a unit of window size: a window opened at W x H has W x H
  // times this squared pixels.
  virtual int Scale() const { return 1; }
  WindowSize InPixels(int width, int height) const { return {width * Scale(), height * Scale()}; }

  // A top-level window of process pid with this _NET_WM_NAME (or WM_NAME); 0 when none.
  virtual XWindowId FindWindow(pid_t pid, const std::string& caption);
  // A top-level window with this title that is transient for owner; 0 when none.
  XWindowId FindTransient(XWindowId owner, const std::string& title);
  // A box of process pid with this title, for owner where the display tells; 0 when none.
  virtual XWindowId FindBox(pid_t, XWindowId owner, const std::string& title) { return FindTransient(owner, title); }
  virtual std::string Caption(XWindowId window);
  // The name docks match to the menu entry: the X11 class (WM_CLASS).
  virtual std::string DesktopEntry(XWindowId window);
  virtual std::optional<WindowSize> InnerSize(XWindowId window);
  virtual bool Exists(XWindowId window);
  virtual bool Viewable(XWindowId window);

  // The part of the window's inner area that lies on the screen; nullopt
  // when the window cannot be read (hidden, gone).
  virtual std::optional<Image> Capture(XWindowId window);
  // The first icon of the window's _NET_WM_ICON, alpha dropped; nullopt when it has none.
  std::optional<Image> Icon(XWindowId window);

  virtual void Focus(XWindowId window);
  void Press(Key key);
  void Release(Key key);
  // Key down, a pause, key up, to whatever window has the focus.
  void Tap(Key key, std::chrono::milliseconds hold = std::chrono::milliseconds(50));
  // A plain window of the driver's own, mapped at (x, y) on the screen, for
  // taking the focus from a program's window; and its end.
  XWindowId OpenWindow(int x, int y, int width, int height);
  void CloseWindow(XWindowId window);
  // Key presses sent so far, for a soak's report.
  long presses() const { return presses_; }
  // A click of the left button at (x, y) inside the window.
  virtual void Click(XWindowId window, int x, int y);
  void RequestClose(XWindowId window);
  virtual void Resize(XWindowId window, int width, int height);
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

 protected:
  // The part of the rectangle at (x, y) in the window that lies on the screen.
  std::optional<Image> CaptureArea(XWindowId window, int x, int y, int width, int height);
  // Moves the pointer to (x, y) in the window.
  void PointAt(XWindowId window, int x, int y);
  // Presses or lets go of the left button where the pointer is.
  void Button(bool down);
  // A top-level window with this WM_NAME; 0 when none.
  XWindowId FindNamed(const std::string& caption);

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
