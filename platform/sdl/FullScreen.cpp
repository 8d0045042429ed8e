#include "platform/sdl/FullScreen.h"

#include <SDL.h>

#include <cstring>
#if RAYCASTER_SDL_DISPLAY_PARTS
#include <SDL_syswm.h>
#endif

bool FullScreenGranted(SDL_Window* window) {
#if !RAYCASTER_SDL_DISPLAY_PARTS
  // Without the X11 parts there is no asking an X11 window manager: there the
  // window is placed over the display, which needs none.
  (void)window;
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "x11") != 0;
#else
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // A window manager of today's kind names its check window on the root window.
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &left, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
#endif
}
