#pragma once
// Drives programs that show their windows as native Wayland clients of a weston
// whose output is a window on an X display: keys and the pointer go in through
// XTest on that display, weston hands them on, and a window's picture is read
// from the output window where weston's scene graph places it.
#include <string>
#include <vector>

#include "tests/window/XDriver.h"

struct WestonView {
  pid_t pid = 0;
  unsigned surface = 0;
  std::string title;
  std::string appId;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the output's logical units
};

class WestonDriver : public XDriver {
 public:
  // Not connected when either name is empty.
  WestonDriver(const std::string& xDisplay, std::string socket);

  Environment ProgramEnvironment() const override;
  // PATH less zenity's folders, unless FindDialogProgram was called.
  Environment BoxEnvironment() const override;
  // Programs started from now on draw libdecor's title bar, as on a user's
  // desktop; by default they draw none, so that the output holds frames alone.
  void DrawTitleBars() { titleBars_ = true; }
  // Programs started from now on find GNOME's dialog program zenity, through
  // which SDL shows the system's error box on Wayland, as on most desktops; by
  // default they find none, whatever this machine has, and show their own box.
  void FindDialogProgram() { dialogProgram_ = true; }
  // The sub-surfaces of the window's process, such as libdecor's title bar and border.
  std::vector<WestonView> SubSurfaces(XWindowId window) const;
  // Where weston shows the window now.
  std::optional<WestonView> View(XWindowId window) const;
  // A view's picture in the output's pixels.
  std::optional<Image> CaptureView(const WestonView& view);
  // The window's picture in the screenshot weston itself takes of its output
  // (weston-screenshooter, which a weston started with --debug serves): read
  // back from weston's own rendering, where Capture reads the output window.
  std::optional<Image> Screenshot(XWindowId window, std::string& error);
  // The output's size in pixels.
  WindowSize ScreenSize() const override;
  // The output's scale.
  int Scale() const override { return Read().scale; }
  XWindowId FindWindow(pid_t pid, const std::string& caption) override;
  // Weston's scene graph names no parents: any other window of the process, or
  // of a process it started (the dialog program's), with this title.
  XWindowId FindBox(pid_t pid, XWindowId owner, const std::string& title) override;
  std::string Caption(XWindowId window) override;
  // The Wayland app id.
  std::string DesktopEntry(XWindowId window) override;
  std::optional<WindowSize> InnerSize(XWindowId window) override;
  bool Exists(XWindowId window) override;
  bool Viewable(XWindowId window) override { return Exists(window); }
  std::optional<Image> Capture(XWindowId window) override;
  // Weston gives the keyboard to the window it activated last; the X focus goes
  // to its output. (The pointer is drawn into the pictures, unless weston and the
  // program are given a blank cursor theme, as test.sh does.)
  void Focus(XWindowId window) override;
  void Click(XWindowId window, int x, int y) override;

 private:
  struct Scene {
    int outputX = 0, outputY = 0, outputWidth = 0, outputHeight = 0, scale = 1;
    std::vector<WestonView> views;
    std::vector<WestonView> subSurfaces;  // with no title and no app id

    // The window's view; null when it has none.
    const WestonView* Find(XWindowId window) const;
    // Where a view lies in the output, in the output's pixels.
    struct Area {
      int x, y, width, height;
    };
    Area InPixels(const WestonView& view) const;
  };
  Scene Read() const;
  XWindowId Output();

  std::string socket_;
  XWindowId output_ = 0;
  bool titleBars_ = false;
  bool dialogProgram_ = false;
};
