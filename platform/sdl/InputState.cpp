/*
 * Folds SDL's events into held state, one bit per key and one PadState per pad. Take writes that
 * state and IsDown only reads it, combining the sources when asked, so no count of holders is
 * kept. A button press that stands for a key or for full screen is not stored but returned once,
 * on the press.
 */
#include "platform/sdl/InputState.h"

#include <SDL.h>

#include "platform/Keys.h"

static_assert(SDL_NUM_SCANCODES == 512, "one bit of keys_ per scancode");

namespace {

// The direction's index in PadState's d-pad; -1 for a code that is no arrow.
int DirectionOf(int virtualKey) { return virtualKey >= kArrowLeft && virtualKey <= kArrowDown ? virtualKey - kArrowLeft : -1; }

// The two keys of each direction, in the order of DirectionOf.
constexpr SDL_Scancode kArrows[4] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN};
constexpr SDL_Scancode kLetters[4] = {SDL_SCANCODE_A, SDL_SCANCODE_W, SDL_SCANCODE_D, SDL_SCANCODE_S};

int DirectionOfPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 0;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 3;
    default: return -1;
  }
}

}  // namespace

PadPress InputState::Take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The bitset's operator[] checks no bounds, so a scancode outside 0 to 511 must be dropped
      // here.
      if (event.key.keysym.scancode >= 0 && event.key.keysym.scancode < SDL_NUM_SCANCODES)
        keys_[event.key.keysym.scancode] = event.type == SDL_KEYDOWN;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LetGo();
      break;
    case SDL_CONTROLLERAXISMOTION:
      // A pad with no entry, as after LetGo, gets one here with its d-pad up and stick centred.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pads_[event.caxis.which].stickX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pads_[event.caxis.which].stickY = event.caxis.value;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return TakePadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_CONTROLLERDEVICEREMOVED:
      // An unplugged pad may not centre its stick first.
      pads_.erase(event.cdevice.which);
      break;
    default:
      break;
  }
  return PadPress::None;
}

PadPress InputState::TakePadButton(std::int32_t pad, int button, bool down) {
  // Stored before the return for releases, which must clear the bit; pressing d-pad right sets bit
  // 2 and returns None.
  if (const int direction = DirectionOfPadButton(button); direction >= 0) pads_[pad].dpad[direction] = down;
  if (!down) return PadPress::None;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadPress::Space;
    case SDL_CONTROLLER_BUTTON_START: return PadPress::Enter;
    case SDL_CONTROLLER_BUTTON_BACK: return PadPress::FullScreen;
    default: return PadPress::None;
  }
}

bool InputState::IsDown(int virtualKey) const {
  const int direction = DirectionOf(virtualKey);
  if (direction < 0) return false;
  if (keys_[kArrows[direction]] || keys_[kLetters[direction]]) return true;
  for (const auto& [id, pad] : pads_)
    if (pad.dpad[direction] || StickHolds(direction, pad.stickX, pad.stickY)) return true;
  return false;
}

// Erasing the pads forgets their sticks too: one held still reads as centred until it moves or
// SetPad restores it.
void InputState::LetGo() {
  keys_.reset();
  pads_.clear();
}
