#include "platform/sdl/X11WindowGone.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// Xlib's error handler is one function for the process, so its state is too.
Window watched = 0;
bool gone = false;
XErrorHandler previous = nullptr;

int NoteErrorOnGoneWindow(Display* display, XErrorEvent* error) {
  if (watched != 0 && error->resourceid == watched &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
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
  watched = info.info.x11.window;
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
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched && watched != 0) gone = true;
  }
  return gone;
}
