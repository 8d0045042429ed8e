#include "platform/sdl/EventWait.h"

#include <SDL.h>
#if RAYCASTER_SDL_DISPLAY_PARTS
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

#if !RAYCASTER_SDL_DISPLAY_PARTS
namespace {

// Short sleeps between looks at the queue. SDL's own wait has another thread
// that queues an event wake it with a message to the window over a second
// connection, which on X11 can reach the server after the window is gone
// and then ends the program with an X error.
void SleepUntilAnEvent(int milliseconds) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(milliseconds);
  for (;;) {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || SDL_GetTicks64() >= end) return;
    SDL_Delay(5);
  }
}

}  // namespace
#endif

// On X11 the wait watches the display connection itself.
void WaitForEvents(SDL_Window* window, int milliseconds) {
#if !RAYCASTER_SDL_DISPLAY_PARTS
  (void)window;
  SleepUntilAnEvent(milliseconds);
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
