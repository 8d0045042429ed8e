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
  // A surface drawn in memory that Lend gave it goes as it is, copied nowhere.
  virtual bool Put(const Surface& surface, int windowWidth, int windowHeight) = 0;
  // Lends the surface the memory that the next frame goes out in, where the
  // display has it free in the surface's size for a window of this size, so
  // that the frame is drawn where the display reads it.
  virtual void Lend(Surface&, int, int) {}
  // Whether a frame drawn now could be shown: false while other windows cover
  // all of the window as far as the server says, or while the display has not
  // yet shown the last frame or holds every buffer.
  virtual bool ReadyForFrame() { return true; }
  // Sleeps until the display or the program's events may have something, or
  // the time has passed. False where it leaves the waiting to SDL.
  virtual bool Wait(int) { return false; }
  // The least a present costs on this server, put and waited for with nothing
  // drawn or copied; false where that cannot be measured apart.
  virtual bool PutAsItStands(int, int) { return false; }
};
