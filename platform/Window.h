#pragma once
// The main window of the toolkit, with the drawing surface it shows. Events are
// delivered only from PumpEvents, each handler run to its end.
#include <cstdint>

#include "platform/Surface.h"

// Windows virtual-key codes of the arrow keys, as IsKeyDown takes them.
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // Raised once, at the first showing, after the first Resize.
  virtual void Activate() = 0;
  virtual void Resize() = 0;
  virtual void KeyPress(std::int16_t& code) = 0;
  virtual void Timer() = 0;
  virtual void Unload(bool& cancel) = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  // The surface shown in the inner area and the handlers that events go to.
  void Attach(Surface& surface, WindowEvents& events) {
    surface_ = &surface;
    events_ = &events;
  }
  // First showing: Resize, then Activate.
  void Show() {
    events_->Resize();
    events_->Activate();
  }
  virtual float WindowInnerWidth() const = 0;
  virtual float WindowInnerHeight() const = 0;
  virtual void FocusSurface() = 0;
  // Shows the surface and delivers every pending event, at most one timer tick.
  // While nothing of the window can be seen it does not return: it sleeps,
  // delivering events and ticks as they come, until the window shows again.
  virtual void PumpEvents() = 0;
  virtual bool IsKeyDown(int virtualKey) const = 0;

 protected:
  Surface* surface_ = nullptr;
  WindowEvents* events_ = nullptr;
};
