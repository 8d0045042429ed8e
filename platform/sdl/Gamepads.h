#pragma once
// The game controllers plugged in, opened as SDL announces them (at start too)
// and closed as they go; any number at once.
#include <cstdint>
#include <map>

#include "platform/sdl/InputState.h"
#include "platform/sdl/SdlHandles.h"

class Gamepads {
 public:
  // Without SDL's controller support there are simply no pads.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens and closes pads on their events. Gives input a pad's state as the pad
  // reports it when the pad is opened, and every pad's when the window gets the
  // focus back: what a pad did while the window had no focus was let go of.
  void Take(const SDL_Event& event, InputState& input);
  int Open() const { return static_cast<int>(pads_.size()); }

 private:
  bool initialised_ = false;
  std::map<std::int32_t, SdlGameControllerHandle> pads_;  // by joystick instance id
};
