#pragma once
// Game controllers through XInput, as on Linux: the d-pad or the left stick as
// the arrows, A as Space, Start as Enter and Back as F11. XInputGetState is
// reached through a pointer, so tests can stand in for the controllers.
#include <windows.h>
#include <xinput.h>

#include <array>
#include <vector>

#include "platform/PadMapping.h"

using GetPadState = DWORD(WINAPI*)(DWORD pad, XINPUT_STATE* state);

// The system's XInputGetState, from the first XInput DLL this Windows has;
// nullptr when it has none.
GetPadState SystemPadState();

class Pads {
 public:
  explicit Pads(GetPadState getState) : getState_(getState) {}
  // Reads every controller and returns the buttons pressed since the last
  // poll, in the order of PadPress. A controller found absent is asked again
  // only every so many polls: asking an empty slot is slow.
  std::vector<PadPress> Poll();
  // Direction 0 to 3: left, up, right, down, as VK_LEFT to VK_DOWN.
  bool IsDown(int direction) const;
  // Forgets every held button, as when the window loses the focus; a button
  // still held then is not pressed again.
  void LetGo();

  static constexpr int kRetryPolls = 50;

 private:
  struct Slot {
    bool connected = false;
    int pollsToRetry = 0;
    WORD buttons = 0;
    SHORT stickX = 0;
    SHORT stickY = 0;  // up is positive
    bool ignoreHeld = false;
  };
  GetPadState getState_;
  std::array<Slot, XUSER_MAX_COUNT> slots_{};
};
