#include "platform/win32/Pads.h"

namespace {

constexpr WORD kDirectionButtons[4] = {XINPUT_GAMEPAD_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_DPAD_RIGHT,
                                       XINPUT_GAMEPAD_DPAD_DOWN};

struct ButtonPress {
  WORD button;
  PadPress press;
};
constexpr ButtonPress kPresses[] = {
    {XINPUT_GAMEPAD_A, PadPress::Space},
    {XINPUT_GAMEPAD_START, PadPress::Enter},
    {XINPUT_GAMEPAD_BACK, PadPress::FullScreen},
};

}  // namespace

GetPadState SystemPadState() {
  // 1.4 comes with Windows 8 and later, 9.1.0 with Windows 7.
  for (const wchar_t* dll : {L"xinput1_4.dll", L"xinput9_1_0.dll", L"xinput1_3.dll"}) {
    if (HMODULE module = LoadLibraryW(dll))
      // Through the generic function type, which says the cast is meant.
      if (FARPROC get = GetProcAddress(module, "XInputGetState"))
        return reinterpret_cast<GetPadState>(reinterpret_cast<void (*)()>(get));
  }
  return nullptr;
}

std::vector<PadPress> Pads::Poll() {
  std::vector<PadPress> presses;
  if (!getState_) return presses;
  for (DWORD pad = 0; pad < slots_.size(); ++pad) {
    Slot& slot = slots_[pad];
    // A read that fails at poll 0 skips polls 1 to 50 and asks the slot again at poll 51.
    if (!slot.connected && slot.pollsToRetry > 0) {
      --slot.pollsToRetry;
      continue;
    }
    XINPUT_STATE state{};
    if (getState_(pad, &state) != ERROR_SUCCESS) {
      slot = Slot{};  // an unplugged pad may not centre its stick first
      slot.pollsToRetry = kRetryPolls;
      continue;
    }
    const WORD buttons = state.Gamepad.wButtons;
    // With ignoreHeld set, every button counts as already down, so none is new. The mark falls
    // only at a poll that finds no button down: if A is held through LetGo and Start is added,
    // neither is reported until both have been up together.
    const WORD before = slot.ignoreHeld ? static_cast<WORD>(0xFFFF) : slot.buttons;
    for (const ButtonPress& p : kPresses)
      if ((buttons & p.button) && !(before & p.button)) presses.push_back(p.press);
    slot.connected = true;
    slot.ignoreHeld = slot.ignoreHeld && buttons != 0;
    slot.buttons = slot.ignoreHeld ? 0 : buttons;
    slot.stickX = slot.ignoreHeld ? 0 : state.Gamepad.sThumbLX;
    slot.stickY = slot.ignoreHeld ? 0 : state.Gamepad.sThumbLY;
  }
  return presses;
}

bool Pads::IsDown(int direction) const {
  if (direction < 0 || direction > 3) return false;
  for (const Slot& slot : slots_) {
    if (!slot.connected) continue;
    if (slot.buttons & kDirectionButtons[direction]) return true;
    // XInput's stick reads y growing upward.
    if (StickHolds(direction, slot.stickX, -static_cast<int>(slot.stickY))) return true;
  }
  return false;
}

void Pads::LetGo() {
  for (Slot& slot : slots_) {
    slot.buttons = 0;
    slot.stickX = slot.stickY = 0;
    slot.ignoreHeld = slot.connected;
  }
}
