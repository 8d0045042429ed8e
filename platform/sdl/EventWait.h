#pragma once
// Sleeping until the window's next event, for a frame loop that has nothing to draw.
struct SDL_Window;

// Returns once an event for the program may be pending or the time has passed.
void WaitForEvents(SDL_Window* window, int milliseconds);
