#include "platform/sdl/DisplayCheck.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

bool DisplayShowsWindows() {
  static const bool shows = [] {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    // Xvfb may hang up on a new connection made right after one was closed.
    if (!real) SDL_Quit();
    return real;
  }();
  return shows;
}

bool ScreenHolds(int width, int height) {
  SDL_Rect bounds{};
  return SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w >= width && bounds.h >= height;
}
