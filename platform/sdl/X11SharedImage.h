#pragma once
// Frames put into an X11 window through shared-memory images on a connection
// of its own, without waiting for the server: the next frame is drawn into the
// other image while the server copies this one, and only the drawing into an
// image waits, for the server's put of that image two frames back.
#include <memory>

#include "platform/Surface.h"
#include "platform/sdl/SharedFrames.h"

struct SDL_Window;

#if !RAYCASTER_SDL_DISPLAY_PARTS
// Built without the X11 parts: frames go through SDL's window surface.
class X11SharedImage : public SharedFrames {
 public:
  static std::unique_ptr<X11SharedImage> For(SDL_Window*) { return nullptr; }
  bool Put(const Surface&, int, int) override { return false; }
};
#else
class X11SharedImage : public SharedFrames {
 public:
  // Null where the window is not an X11 window, the server has no shared
  // memory for this client, or its pixels are not 32-bit 0x00RRGGBB.
  static std::unique_ptr<X11SharedImage> For(SDL_Window* window);
  ~X11SharedImage() override;
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  // False when no image of the size could be made.
  bool Put(const Surface& surface, int windowWidth, int windowHeight) override;
  // The next image, once the server has done with its put two frames back,
  // where the window holds the whole surface.
  void Lend(Surface& surface, int windowWidth, int windowHeight) override;
  // Not while the window is wholly covered, as the server last said.
  bool ReadyForFrame() override;
  // One image of the size put as it stands, nothing copied into it, and waited
  // for. False where no image of the size can be made.
  bool PutAsItStands(int width, int height) override;

  struct Connection;

 private:
  explicit X11SharedImage(std::unique_ptr<Connection> connection);
  bool Fit(int width, int height);
  void Put(int image, int width, int height);
  void WaitForPut(int image);
  void Release();

  std::unique_ptr<Connection> x_;
  bool covered_ = false;
  int width_ = 0, height_ = 0;
  // The image the next frame goes into.
  int next_ = 0;
};
#endif
