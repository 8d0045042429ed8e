// The held keys and pads as events leave them, without SDL running: events are
// made by hand as SDL would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/sdl/InputState.h"

namespace {

// Only the scancode is filled in and the key code stays zero, so directions must come from a key's
// position, not its letter.
SDL_Event Key(SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  return event;
}
// The pad is just an ID that tells events apart; no device stands behind it.
SDL_Event Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.which = pad;
  event.cbutton.button = static_cast<Uint8>(button);
  return event;
}
SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = pad;
  event.caxis.axis = static_cast<Uint8>(axis);
  event.caxis.value = value;
  return event;
}
// In a removal event SDL puts the pad's instance ID here, the same ID that its button and axis
// events carry, so it can be matched to what that pad held.
SDL_Event Unplugged(SDL_JoystickID pad) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERDEVICEREMOVED;
  event.cdevice.which = pad;
  return event;
}
SDL_Event FocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

// Negative is left on X and up on Y.
constexpr SDL_GameControllerAxis kX = SDL_CONTROLLER_AXIS_LEFTX, kY = SDL_CONTROLLER_AXIS_LEFTY;

// The events are taken in order by a fresh InputState. The set is complete: a direction missing
// from it must be up.
struct HeldCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::set<int> held;  // after the events
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class HeldTest : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldTest, LeavesExactlyTheseDirectionsDown) {
  InputState input;
  for (const SDL_Event& event : GetParam().events) input.Take(event);
  // Starts one below the first arrow and ends one above the last, so the neighbouring codes are
  // checked as well and must never read as down.
  for (int key = kArrowLeft - 1; key <= kArrowDown + 1; ++key)
    EXPECT_EQ(input.IsDown(key), GetParam().held.count(key) != 0) << "virtual key " << key;
}

// Each source holds a direction by itself, and the direction is down while any of them does. In
// StickKeepsWhatTheDpadLetGo both D-pad and stick hold left; the D-pad's release leaves the stick
// at -20000, so left stays down. Repeats do not add up: two downs and one up leave nothing held,
// where a counter would still stand at 1. The dead zone includes its edge: 8000 holds nothing,
// 8001 does. The lowest stick value, -32768, has no positive counterpart in 16 bits, so it is
// tried as well as 32767.
INSTANTIATE_TEST_SUITE_P(
    Events, HeldTest,
    testing::Values(
        HeldCase{"Nothing", {}, {}},
        HeldCase{"Arrows", {Key(SDL_SCANCODE_LEFT, true), Key(SDL_SCANCODE_UP, true)}, {kArrowLeft, kArrowUp}},
        HeldCase{"WAsLeftAndUp", {Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_A, true)}, {kArrowUp, kArrowLeft}},
        HeldCase{"SDAsDownAndRight", {Key(SDL_SCANCODE_S, true), Key(SDL_SCANCODE_D, true)}, {kArrowDown, kArrowRight}},
        HeldCase{"OtherKeysHoldNothing",
                 {Key(SDL_SCANCODE_Q, true), Key(SDL_SCANCODE_E, true), Key(SDL_SCANCODE_SPACE, true),
                  Key(SDL_SCANCODE_KP_8, true), Key(SDL_SCANCODE_UNKNOWN, true)},
                 {}},
        HeldCase{"ReleaseLetsGo", {Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_UP, false)}, {}},
        HeldCase{"RepeatsAreOneHold",
                 {Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_UP, false)},
                 {}},
        HeldCase{"ReleaseOfOneOfTwoKeysKeepsTheOther",
                 {Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_UP, false)},
                 {kArrowUp}},
        HeldCase{"FocusLossLetsGoOfKeysAndPads",
                 {Key(SDL_SCANCODE_UP, true), Button(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), Axis(1, kY, 30000),
                  FocusLost()},
                 {}},
        HeldCase{"DpadAsArrows",
                 {Button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true), Button(1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
                 {kArrowUp, kArrowRight}},
        HeldCase{"DpadReleased",
                 {Button(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), Button(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)},
                 {}},
        HeldCase{"StickJustBeyondTheDeadZone", {Axis(1, kX, -8001), Axis(1, kY, 8001)}, {kArrowLeft, kArrowDown}},
        HeldCase{"StickOnTheDeadZone", {Axis(1, kX, 8000), Axis(1, kY, -8000)}, {}},
        HeldCase{"StickAtItsEnds", {Axis(1, kX, 32767), Axis(1, kY, -32768)}, {kArrowRight, kArrowUp}},
        HeldCase{"StickBackAtTheCentre", {Axis(1, kX, -30000), Axis(1, kX, 0)}, {}},
        HeldCase{"RightStickAndTriggersHoldNothing",
                 {Axis(1, SDL_CONTROLLER_AXIS_RIGHTX, -30000), Axis(1, SDL_CONTROLLER_AXIS_RIGHTY, 30000),
                  Axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
                 {}},
        HeldCase{"StickKeepsWhatTheDpadLetGo",
                 {Button(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), Axis(1, kX, -20000),
                  Button(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)},
                 {kArrowLeft}},
        HeldCase{"KeyReleasedWhilePadHolds",
                 {Key(SDL_SCANCODE_UP, true), Button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true),
                  Key(SDL_SCANCODE_UP, false)},
                 {kArrowUp}},
        HeldCase{"KeyAndPadBothReleased",
                 {Key(SDL_SCANCODE_UP, true), Axis(1, kY, -30000), Axis(1, kY, 0), Key(SDL_SCANCODE_UP, false)},
                 {}},
        HeldCase{"UnpluggedPadLetsGo", {Axis(1, kX, -30000), Button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true), Unplugged(1)},
                 {}},
        HeldCase{"UnpluggingOnePadLeavesAnother",
                 {Axis(1, kX, -30000), Button(2, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), Unplugged(1)},
                 {kArrowRight}},
        HeldCase{"ReleaseOnOnePadLeavesAnother",
                 {Button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true), Button(2, SDL_CONTROLLER_BUTTON_DPAD_UP, true),
                  Button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, false)},
                 {kArrowUp}}),
    [](const auto& info) { return std::string(info.param.name); });

// One event and what Take returns for it, as opposed to the directions it leaves held, which the
// cases above cover.
struct PressCase {
  const char* name;
  SDL_Event event;
  PadPress press;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class PressTest : public testing::TestWithParam<PressCase> {};

// The state is new for each case, so the answer depends on this one event and on nothing held
// before.
TEST_P(PressTest, StandsForItsKey) {
  InputState input;
  EXPECT_EQ(input.Take(GetParam().event), GetParam().press);
}

// Only a button going down is reported; its release gives None, so a press counts once. The D-pad
// gives None here because it acts as a held direction instead. The keyboard's own Space gives None
// too: this result speaks for pads alone.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PressTest,
    testing::Values(PressCase{"SouthIsSpace", Button(1, SDL_CONTROLLER_BUTTON_A, true), PadPress::Space},
                    PressCase{"StartIsEnter", Button(1, SDL_CONTROLLER_BUTTON_START, true), PadPress::Enter},
                    PressCase{"BackIsFullScreen", Button(1, SDL_CONTROLLER_BUTTON_BACK, true), PadPress::FullScreen},
                    PressCase{"ReleaseIsNothing", Button(1, SDL_CONTROLLER_BUTTON_A, false), PadPress::None},
                    PressCase{"EastIsNothing", Button(1, SDL_CONTROLLER_BUTTON_B, true), PadPress::None},
                    PressCase{"DpadIsNothing", Button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true), PadPress::None},
                    PressCase{"KeySpaceIsNothing", Key(SDL_SCANCODE_SPACE, true), PadPress::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
