#include "platform/sdl/Gamepads.h"

#include <SDL.h>

namespace {

PadState ReadPad(SDL_GameController* pad) {
  PadState state;
  const SDL_GameControllerButton dpad[4] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                            SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
  for (int i = 0; i < 4; ++i) state.dpad[i] = SDL_GameControllerGetButton(pad, dpad[i]) != 0;
  state.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  state.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  return state;
}

}  // namespace

Gamepads::Gamepads() {
  // The South button by its place, whatever its label (B on some pads); at
  // default priority, so that the environment may still ask for labels.
  SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_DEFAULT);
  initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  pads_.clear();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Take(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Added carries a device index, every later event the instance id.
      SdlGameControllerHandle pad(SDL_GameControllerOpen(event.cdevice.which));
      if (!pad) break;
      const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
      // Opening one already open only adds to SDL's count, which the handle gives back.
      const auto [opened, added] = pads_.try_emplace(id, std::move(pad));
      // What the pad did before it was opened gave no controller events.
      if (added) input.SetPad(id, ReadPad(opened->second.get()));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      pads_.erase(event.cdevice.which);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        for (const auto& [id, pad] : pads_) input.SetPad(id, ReadPad(pad.get()));
      break;
    default:
      break;
  }
}
