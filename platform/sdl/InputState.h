#pragma once
// The arrow keys as the key timer polls them, kept by the program itself from
// SDL's events rather than read from SDL's key state, which may keep a key down
// whose release went to another window. Each source has a state of its own (the
// arrows and W A S D by where they sit on the keyboard, every open game
// controller's d-pad and left stick), so a direction held on two of them counts
// once and letting go of one leaves the other.
#include <bitset>
#include <cstdint>
#include <map>

#include "platform/PadMapping.h"

union SDL_Event;

// A pad's state in the directions of kArrowLeft, kArrowUp, kArrowRight and kArrowDown, in that order.
struct PadState {
  std::bitset<4> dpad;
  std::int16_t stickX = 0;  // left stick, SDL's range -32768 (left, up) to 32767
  std::int16_t stickY = 0;
};

class InputState {
 public:
  // Takes any event; what a pad button press stands for, None for anything else.
  PadPress Take(const SDL_Event& event);
  // For kArrowLeft, kArrowUp, kArrowRight, kArrowDown; false for every other code.
  bool IsDown(int virtualKey) const;
  // Lets go of every key and pad, as when the window loses the focus.
  void LetGo();
  // The pad's state as read from the pad itself, for when events were not seen.
  void SetPad(std::int32_t pad, const PadState& state) { pads_[pad] = state; }

 private:
  PadPress TakePadButton(std::int32_t pad, int button, bool down);

  std::bitset<512> keys_;  // by scancode
  std::map<std::int32_t, PadState> pads_;  // by joystick instance id
};
