// The window's keys and pads: the held state the key timer polls, and the keys
// and pad buttons that work the window itself rather than reach KeyPress.
#include <SDL.h>

#include "platform/sdl/SdlWindow.h"

HeldKeys SdlWindow::KeysHeld() const {
  HeldKeys held;
  for (int arrow : {kArrowLeft, kArrowUp, kArrowRight, kArrowDown})
    if (input_.IsDown(arrow)) held.Hold(arrow);
  return held;
}

void SdlWindow::TakeInput(const SDL_Event& event) {
  if (gamepads_) gamepads_->Take(event, input_);
  TakePadPress(input_.Take(event));
  if (event.type == SDL_KEYDOWN && !event.key.repeat) TakeKeyDown(event);
}

void SdlWindow::TakeKeyDown(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  // Shortcuts by the letter the layout puts on the key; Alt or the logo key
  // with them is some other shortcut.
  const Uint16 mod = event.key.keysym.mod;
  const bool ctrlOnly = (mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_GUI));
  if (key == SDLK_F11) {
    ToggleFullScreen();
  } else if (key == SDLK_ESCAPE) {
    LeaveFullScreen();
  } else if (ctrlOnly && (key == SDLK_q || key == SDLK_w)) {
    Queue(WindowEvent::Kind::Close);
  }
}

void SdlWindow::TakePadPress(PadPress press) {
  switch (press) {
    case PadPress::None: return;
    case PadPress::FullScreen: ToggleFullScreen(); return;
    case PadPress::Space: Queue(WindowEvent::Kind::KeyPress, kSpaceKey); return;
    case PadPress::Enter: Queue(WindowEvent::Kind::KeyPress, kEnterKey); return;
  }
}

bool SdlWindow::FullScreen() const {
  return placedOver_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::LeaveFullScreen() {
  if (FullScreen()) ToggleFullScreen();
}
