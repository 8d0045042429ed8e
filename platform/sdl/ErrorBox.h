#pragma once
// The program's own error box, for when the system's cannot be shown: a small
// window of SDL's with the message drawn by the program's text renderer.
#include <string>

struct SDL_Window;

// Shows the box over owner (which may be null) and returns once it is
// dismissed: Return, keypad Enter, Space, Escape, a click on OK or the close
// button. Returns false, with the reason in why, when it cannot be shown.
bool ShowOwnErrorBox(const std::string& message, const std::string& title, SDL_Window* owner, std::string& why);
