#include "platform/sdl/EventWait.h"

#include <SDL.h>
#if RAYCASTER_SDL_DISPLAY_PARTS
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

// On X11 the wait watches the display connection itself. SDL's own wait sends
// the window a wake-up over a second connection, which can reach the server
// after the window is gone and then ends the program with an X error.
void WaitForEvents(SDL_Window* window, int milliseconds) {
#if !RAYCASTER_SDL_DISPLAY_PARTS
  (void)window;
  SDL_WaitEventTimeout(nullptr, milliseconds);
#else
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
    return;
  }
  Display* display = info.info.x11.display;
  // Events Xlib has read already would not wake the poll.
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  pollfd connection{XConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, milliseconds);
#endif
}
