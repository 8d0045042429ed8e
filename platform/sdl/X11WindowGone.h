#pragma once
// An X11 window destroyed by another client (xdotool windowclose, a window
// manager's kill) gets no close request: the server drops it, and each later
// request on it, SDL's or ours, draws an X error, whose default handler prints
// it and exits with 1. Watching the window turns that into one close request.
#include <SDL.h>

// Watches the window where it is an X11 one; elsewhere nothing. The errors of
// requests on the window once it is gone are ignored from then to the exit.
// Whether the event (SDL's window-manager event, which watching turns on)
// says the watched window is gone, or an error has said so already.
#if RAYCASTER_SDL_DISPLAY_PARTS
void WatchForX11WindowGone(SDL_Window* window);
bool X11WindowGone(const SDL_Event* event = nullptr);
#else
inline void WatchForX11WindowGone(SDL_Window*) {}
inline bool X11WindowGone(const SDL_Event* = nullptr) { return false; }
#endif
