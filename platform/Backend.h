#pragma once
// What a backend gives the program: a window that hands out the surface each
// frame is drawn into and shows it, what happened to the window since it was
// last asked, the held keys, text, the error box, the end of the program and
// the program's own folder. A backend is a folder platform/<name> whose
// library defines OpenBackend; docs/backends.md says how to add one.
//
// The program's loop, which the app owns, runs turns: every pending event,
// then at most one key tick, then one frame, drawn into FrameSurface and shown
// by Present. Nothing here waits but WaitForEvents.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/Program.h"
#include "platform/Surface.h"
#include "platform/Text.h"

struct WindowEvent {
  // MapUnreadable: a map the user gave the window (a page's chosen file)
  // could not be read; the program ends with the loader's error.
  enum class Kind { Resize, KeyPress, Close, MapUnreadable };
  WindowEvent() = default;
  WindowEvent(Kind kind, std::int16_t code = 0) : kind(kind), code(code) {}

  Kind kind = Kind::Resize;
  // KeyPress: a UTF-16 unit of typed text, or one of the codes in Keys.h.
  std::int16_t code = 0;
  // MapUnreadable: the map's name and why it could not be read, in UTF-8.
  std::string mapName;
  std::string reason;
};

// What the frame being shown shows, for a backend whose page reports it.
struct ShownView {
  double playerX = 0;
  double playerY = 0;
  double playerAngle = 0;
  bool firstPerson = false;
};

class Backend : public ProgramBackend {
 public:
  // The window's inner area, in the display's own pixels.
  virtual float InnerWidth() const = 0;
  virtual float InnerHeight() const = 0;
  // Takes the next event that happened; false when none is pending.
  virtual bool PollEvent(WindowEvent& event) = 0;
  // True once for each key tick (every 20 ms) that has fallen due.
  virtual bool TickDue() = 0;
  virtual HeldKeys KeysHeld() const = 0;
  // Gives the drawing area the keyboard's focus, as after a map is loaded.
  virtual void FocusDrawingArea() = 0;

  // While nothing of the window can be seen no frame is drawn: the loop sleeps
  // in WaitForEvents until an event may be pending or the next tick is due.
  virtual bool Hidden() { return false; }
  virtual void WaitForEvents() {}
  // The surface the next frame is drawn into, of the given size, with the
  // last frame's pixels or any other: a frame draws every pixel.
  virtual Surface& FrameSurface(float width, float height) = 0;
  // Shows the surface that FrameSurface handed out last.
  virtual void Present(const ShownView& shown) = 0;
  // Gives back the memory of the surfaces, when an allocation failed.
  virtual void ReleaseSurfaces() = 0;
  // Runs turn after turn for as long as the program runs: in a plain loop on
  // a desktop, once for each frame the browser draws in a page.
  [[noreturn]] virtual void RunTurns(const std::function<void()>& turn) {
    for (;;) turn();
  }

  virtual const TextDrawer& Text() const = 0;
  // The folder that holds the running program's file, without a trailing separator.
  virtual std::string ProgramDirectory() const = 0;
  // The window's icon from a PNG file, where the display shows one.
  virtual void SetIcon(const std::string&) {}
};

struct WindowOptions {
  std::string caption;
  int innerWidth = 0;
  int innerHeight = 0;
};

// What the library of the backend this build was made with defines:
// The arguments after the program's name, in UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Opens the window. When none can be opened it says why on standard error in
// one line and ends with status 1.
std::unique_ptr<Backend> OpenBackend(const WindowOptions& options);
// The backend's text and the program's folder, for the tools and tests that
// draw without a window.
const TextDrawer& BackendText();
std::string BackendProgramDirectory();
