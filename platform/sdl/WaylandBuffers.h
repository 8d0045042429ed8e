#pragma once
// Frames put into a Wayland window as shared-memory buffers of our own, two of
// them taking turns: a frame is drawn into whichever the compositor has
// released, so nothing is rasterised by a renderer on other cores (SDL's own
// window surface has no plain form on Wayland and draws through one). Each
// frame asks for the compositor's callback when it shows it, and the next is
// drawn only then: a window the compositor does not show draws nothing.
#include <memory>

#include "platform/Surface.h"
#include "platform/sdl/SharedFrames.h"

struct SDL_Window;

#if !RAYCASTER_SDL_DISPLAY_PARTS
// Built without the Wayland parts: frames go through SDL's window surface.
class WaylandBuffers : public SharedFrames {
 public:
  static std::unique_ptr<WaylandBuffers> For(SDL_Window*) { return nullptr; }
  bool Put(const Surface&, int, int) override { return false; }
};
#else
class WaylandBuffers : public SharedFrames {
 public:
  // Null where the window is not a Wayland window or the compositor offers no shared memory.
  static std::unique_ptr<WaylandBuffers> For(SDL_Window* window);
  ~WaylandBuffers() override;
  WaylandBuffers(const WaylandBuffers&) = delete;
  WaylandBuffers& operator=(const WaylandBuffers&) = delete;

  // In a buffer of the window's size in pixels (a Wayland window is as large as
  // its buffer). False when no buffer could be had.
  // While the compositor holds both buffers the frame is left out.
  bool Put(const Surface& surface, int windowWidth, int windowHeight) override;
  // A free buffer, where the surface is the window's size.
  void Lend(Surface& surface, int windowWidth, int windowHeight) override;
  // Not until the compositor has shown the last frame and released a buffer.
  bool ReadyForFrame() override;
  // Watches the display connection for this queue's events as well as SDL's.
  bool Wait(int milliseconds) override;

  struct Connection;
  struct Buffer;

 private:
  explicit WaylandBuffers(std::unique_ptr<Connection> connection);
  void Commit(Buffer& b);

  std::unique_ptr<Connection> c_;
};
#endif
