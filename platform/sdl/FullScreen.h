#pragma once
// Whether full screen can be asked of the window's display.
struct SDL_Window;

// On X11 full screen is granted by the window manager, and SDL then reports the
// window at the display's size whether or not it got there; without a window
// manager (a bare X server) nobody answers. True on every other display.
bool FullScreenGranted(SDL_Window* window);
