// Game controllers and keys in the real window, in this process, on SDL's
// offscreen driver: pads are SDL's virtual controllers, plugged in and out as
// the test goes; keys are events put into SDL's queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/KeyboardMotion.h"
#include "platform/sdl/SdlWindow.h"
#include "world/Trigonometry.h"
#include "world/World.h"

namespace {

// The key presses and closes a window's events carried.
struct Recorder {
  // Empties the window's queue, keeping key codes in the order they came. Events of other kinds
  // are taken and dropped. The tests also rely on this polling to let the window see what SDL has
  // queued.
  void Take(Backend& window) {
    for (WindowEvent event; window.PollEvent(event);) {
      if (event.kind == WindowEvent::Kind::KeyPress) presses.push_back(event.code);
      if (event.kind == WindowEvent::Kind::Close) ++unloads;
    }
  }
  std::vector<int> presses;
  int unloads = 0;
};

// A virtual pad that SDL maps as a game controller: buttons and axes in the
// order of SDL's controller buttons and axes.
class VirtualPad {
 public:
  // Attaching yields a device index, which can shift as other pads come and go, so the instance ID
  // is looked up at once and kept for unplugging.
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    // The test's own hold, so that the axes and buttons can be set.
    joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { Unplug(); }
  // Can be called again: the null joystick_ makes the destructor do nothing after a test has
  // unplugged the pad itself. The test's hold is closed first, then the pad's present index is
  // searched for by its instance ID.
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }
  // SDL applies a virtual pad's new values at its next joystick update, so a test has to pump
  // before it can see them. A press and release set with no pump between would leave no press to
  // report. The pad must still be plugged in.
  void Set(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down); }
  void Set(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }

 private:
  SDL_JoystickID id_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadTest : public testing::Test {
 protected:
  // The driver and the hint are set before the window is opened, because SDL picks its video
  // driver when video starts. The pump then takes whatever events the opening left behind.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL passes a pad's presses on only while one of the program's windows
    // has the keyboard focus, which nothing gives a window on this driver.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    window = SdlWindow::Open("input test", 503, 380, Presenter::WindowSurface);
    Pump();
  }

  // Pumps until the window reports exactly these arrows held; false when it never does.
  bool Holds(const std::set<int>& keys) {
    // Gives up after 50 tries with 2 ms between them, so a failure costs about a tenth of a second
    // while a match returns at once. The sets must be equal: an extra arrow held counts as a
    // mismatch too.
    for (int pump = 0; pump < 50; ++pump) {
      events.Take(*window);
      if (window->KeysHeld() == HeldKeys::Of(keys)) return true;
      SDL_Delay(2);
    }
    return false;
  }
  void Pump() {
    for (int pump = 0; pump < 5; ++pump) events.Take(*window);
  }
  void Push(SDL_Event event) {
    // Key and window events both keep windowID in the same place, after the type and timestamp, so
    // this one assignment addresses either kind. 1 is the ID SDL gives its first window.
    event.window.windowID = 1;
    SDL_PushEvent(&event);
    Pump();
  }
  void PushKey(SDL_Scancode code, SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Scancode, key code, modifiers and an unused field, in SDL's order. Tests pass scancode and
    // key code separately, so that they can disagree as they do on other keyboard layouts.
    event.key.keysym = {code, key, mod, 0};
    Push(event);
  }
  void PushFocus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
  }

  Recorder events;
  // Outlives the pads, which are locals of the test bodies and still call SDL as they are
  // destroyed.
  std::unique_ptr<SdlWindow> window;
};

TEST_F(GamepadTest, PadsPluggedInAndOutWhileTheWindowRuns) {
  auto first = std::make_unique<VirtualPad>();
  first->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_TRUE(Holds({kArrowLeft})) << "the d-pad of a pad plugged in after the start";
  // SDL's vertical axis is negative upwards. The D-pad's left stays held from before, so both
  // directions are expected.
  first->Set(SDL_CONTROLLER_AXIS_LEFTY, -20000);
  EXPECT_TRUE(Holds({kArrowLeft, kArrowUp})) << "the left stick up";

  VirtualPad second;
  second.Set(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_TRUE(Holds({kArrowLeft, kArrowUp, kArrowRight})) << "two pads at once";
  // Left and up came from this pad alone, so only the second pad's right may remain.
  first->Unplug();
  EXPECT_TRUE(Holds({kArrowRight})) << "the first pad unplugged while held";
  second.Set(SDL_CONTROLLER_AXIS_LEFTX, 8000);
  EXPECT_TRUE(Holds({})) << "the stick back inside the dead zone";

  // The new pad is built before the old object is destroyed. That one is already unplugged, so its
  // destructor leaves the new pad alone.
  first = std::make_unique<VirtualPad>();
  first->Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_TRUE(Holds({kArrowDown})) << "a pad plugged in again";
}

TEST_F(GamepadTest, ButtonsPressSpaceAndEnterAndSwitchFullScreen) {
  VirtualPad pad;
  Pump();
  for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_B}) {
    pad.Set(button, true);
    Pump();
    pad.Set(button, false);
    Pump();
  }
  // Three presses and three releases give two key codes: A gives 32, Start gives 13, and neither B
  // nor a release adds anything.
  EXPECT_EQ(events.presses, (std::vector<int>{32, 13}));

  pad.Set(SDL_CONTROLLER_BUTTON_BACK, true);
  Pump();
  // The release is needed for the next press to count, since SDL reports a button only when its
  // state changes.
  pad.Set(SDL_CONTROLLER_BUTTON_BACK, false);
  Pump();
  EXPECT_TRUE(window->FullScreen()) << "Back switched to full screen";
  pad.Set(SDL_CONTROLLER_BUTTON_BACK, true);
  Pump();
  EXPECT_FALSE(window->FullScreen()) << "Back again switched back";
}

TEST_F(GamepadTest, KeyAndPadHeldTogetherStepOnce) {
  VirtualPad pad;
  pad.Set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
  PushKey(SDL_SCANCODE_W, SDLK_w, true);
  ASSERT_TRUE(Holds({kArrowUp}));
  Pose player;
  KeyboardTick(window->KeysHeld(), player);
  // Three sources hold up, yet the player moves by one step, not three.
  EXPECT_EQ(player.x, MoveStep);
  PushKey(SDL_SCANCODE_UP, SDLK_UP, false);
  PushKey(SDL_SCANCODE_W, SDLK_w, false);
  // Both keys are up again, but each source is held on its own, so the D-pad alone keeps the arrow
  // down.
  EXPECT_TRUE(Holds({kArrowUp})) << "the pad still holds it";
  pad.Set(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_TRUE(Holds({}));
}

// Left over Right and Up over Down, whichever of key and pad holds which.
TEST_F(GamepadTest, KeysAndPadsTogetherKeepTheTimersOrder) {
  VirtualPad pad;
  pad.Set(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  pad.Set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
  PushKey(SDL_SCANCODE_S, SDLK_s, true);
  ASSERT_TRUE(Holds({kArrowLeft, kArrowRight, kArrowUp, kArrowDown}));
  // A starting angle other than 0 makes the turn show in both coordinates. The expected position
  // uses the angle after the turn, so it also checks that a tick turns before it steps.
  Pose player{.angle = 1};
  KeyboardTick(window->KeysHeld(), player);
  const double turned = 1 - TurnStep();
  EXPECT_EQ(player.angle, turned) << "the key's left over the pad's right";
  EXPECT_EQ(player.x, Cosine(turned) * MoveStep) << "the pad's up over the key's down";
  EXPECT_EQ(player.y, Sine(turned) * MoveStep);
}

TEST_F(GamepadTest, FocusLossLetsGoAndFocusBackTakesThePadAsItIs) {
  VirtualPad pad;
  pad.Set(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
  ASSERT_TRUE(Holds({kArrowLeft, kArrowUp}));
  PushFocus(false);
  EXPECT_TRUE(Holds({})) << "held keys and pads let go on focus loss";
  // The stick has not moved since the focus was lost, so SDL has no new axis event to send. Left
  // can only return if the window reads the pad's present state.
  PushFocus(true);
  EXPECT_TRUE(Holds({kArrowLeft})) << "the pad's stick still held; the key's release is not known";
}

struct ShortcutCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  Uint16 mod;
  // Close events expected from one press and its release together, so 1 also means that the
  // release adds none.
  int unloads;
};

void PrintTo(const ShortcutCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class ShortcutTest : public GamepadTest, public testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, EndsTheProgramOnlyWithCtrl) {
  const ShortcutCase& c = GetParam();
  PushKey(c.scancode, c.key, true, c.mod);
  PushKey(c.scancode, c.key, false, c.mod);
  EXPECT_EQ(events.unloads, c.unloads);
}

// The letter by what the layout gives, so an AZERTY Q (where a QWERTY A sits) ends it too.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutTest,
    testing::Values(ShortcutCase{"CtrlQ", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, 1},
                    ShortcutCase{"CtrlW", SDL_SCANCODE_W, SDLK_w, KMOD_RCTRL, 1},
                    ShortcutCase{"CtrlQOnAzerty", SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL, 1},
                    ShortcutCase{"CtrlShiftW", SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL | KMOD_LSHIFT, 1},
                    ShortcutCase{"QAlone", SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, 0},
                    ShortcutCase{"WAlone", SDL_SCANCODE_W, SDLK_w, KMOD_NONE, 0},
                    ShortcutCase{"CtrlAltQ", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT, 0},
                    ShortcutCase{"CtrlE", SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamepadTest, EscapeLeavesFullScreenAndDoesNothingInAWindow) {
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
  EXPECT_FALSE(window->FullScreen()) << "Escape in a window";
  PushKey(SDL_SCANCODE_F11, SDLK_F11, true);
  PushKey(SDL_SCANCODE_F11, SDLK_F11, false);
  ASSERT_TRUE(window->FullScreen()) << "F11 did not switch to full screen";
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
  EXPECT_FALSE(window->FullScreen()) << "Escape in full screen";
  // The earlier Escape has already left full screen, so this press must neither switch back nor,
  // by the count below, close the window.
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
  EXPECT_FALSE(window->FullScreen()) << "Escape again, in the window";
  EXPECT_EQ(events.unloads, 0);
}

}  // namespace
