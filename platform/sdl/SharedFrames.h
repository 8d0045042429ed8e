#pragma once
// Frames put into the window through memory shared with the display server,
// bypassing SDL's window surface: an X11 shared image or Wayland shared buffers,
// whichever the window's display takes.
struct Surface;

class SharedFrames {
 public:
  virtual ~SharedFrames() = default;

  // Shows the surface at the window's top-left corner, black beyond it. False
  // when nothing of the size could be had; the caller then shows it otherwise.
  virtual bool Put(const Surface& surface, int windowWidth, int windowHeight) = 0;
  // Whether other windows cover all of the window, as far as the server says.
  virtual bool Covered() { return false; }
  // The least a present costs on this server, put and waited for with nothing
  // drawn or copied; false where that cannot be measured apart.
  virtual bool PutAsItStands(int, int) { return false; }
};
