#include "platform/sdl/X11WindowGone.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// Xlib's error handler is one function for the process, so its state is too.
// The window is kept by SDL's id, not its X11 one: SDL replaces the X11 window
// under it when a renderer needs one of another kind (its OpenGL renderer, or
// an accelerated window surface), and destroys the old one, whose end is no
// end of ours. The id also finds nothing once SDL has destroyed the window.
Uint32 watched = 0;
bool gone = false;
XErrorHandler previous = nullptr;

Window WatchedX11Window() {
  SDL_Window* window = watched != 0 ? SDL_GetWindowFromID(watched) : nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

int NoteErrorOnGoneWindow(Display* display, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid != 0 &&
      error->resourceid == WatchedX11Window()) {
    gone = true;
    return 0;
  }
  return previous ? previous(display, error) : 0;
}

}  // namespace

void WatchForX11WindowGone(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = SDL_GetWindowID(window);
  gone = false;
  // Over SDL's own handler, which it sets up with each start of its video and
  // which takes every other error as before.
  if (const XErrorHandler current = XSetErrorHandler(NoteErrorOnGoneWindow); current != NoteErrorOnGoneWindow)
    previous = current;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11WindowGone(const SDL_Event* event) {
  if (event && event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window != 0 && x.xdestroywindow.window == WatchedX11Window())
      gone = true;
  }
  return gone;
}
