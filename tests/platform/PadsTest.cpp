// The controllers as the Windows window reads them, through a stand-in for
// XInputGetState: what counts as a held direction, which button presses
// stand for which key, and what losing the focus and unplugging let go of.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/win32/Pads.h"

namespace {

// The controllers the stand-in reports, by slot; an absent one is not connected.
struct FakePads {
  // All three arrays are indexed by the slot number that FakeGetState is called with, so a test
  // sets up a pad by writing to the same index in connected and state.
  std::array<bool, XUSER_MAX_COUNT> connected{};
  std::array<XINPUT_GAMEPAD, XUSER_MAX_COUNT> state{};
  // Counts calls for absent slots too, which is how a test sees that an empty slot was skipped.
  std::array<int, XUSER_MAX_COUNT> asked{};
};
// Global because FakeGetState is a plain function with no argument through which a test could hand
// it its own pads.
FakePads fake;

// On failure the caller's state is left untouched, so the return code alone says that a pad is
// gone. On success only Gamepad is written; the packet number stays as the caller had it.
DWORD WINAPI FakeGetState(DWORD pad, XINPUT_STATE* state) {
  ++fake.asked[pad];
  if (!fake.connected[pad]) return ERROR_DEVICE_NOT_CONNECTED;
  state->Gamepad = fake.state[pad];
  return ERROR_SUCCESS;
}

class PadsTest : public ::testing::Test {
 protected:
  // The fake outlives each test, so it is emptied here; pads needs no reset, since the framework
  // builds a new fixture for each test.
  void SetUp() override { fake = FakePads{}; }
  // The directions held, as left, up, right, down.
  std::array<bool, 4> Held() const { return {pads.IsDown(0), pads.IsDown(1), pads.IsDown(2), pads.IsDown(3)}; }
  Pads pads{FakeGetState};
};

TEST_F(PadsTest, DpadAndLeftStickHoldTheArrowsBeyondTheDeadZone) {
  fake.connected[0] = true;
  struct Case {
    const char* name;
    WORD buttons;
    SHORT x, y;
    std::array<bool, 4> held;
  } cases[] = {
      {"resting", 0, 0, 0, {false, false, false, false}},
      {"d-pad left and up", XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_DPAD_UP, 0, 0, {true, true, false, false}},
      {"d-pad right", XINPUT_GAMEPAD_DPAD_RIGHT, 0, 0, {false, false, true, false}},
      {"stick inside the dead zone", 0, kStickDeadZone, -kStickDeadZone, {false, false, false, false}},
      {"stick pushed up (positive)", 0, 0, 20000, {false, true, false, false}},
      {"stick pulled down and left", 0, -20000, -20000, {true, false, false, true}},
      {"stick at full right", 0, 32767, 0, {false, false, true, false}},
  };
  // One Pads object goes through all the rows, so a row also checks that the directions of the row
  // before are let go: "d-pad right" must clear left and up. A stick at exactly kStickDeadZone is
  // not held, only one beyond it.
  for (const Case& c : cases) {
    // The zeros are the two triggers and the right stick; only the buttons and the left stick
    // vary.
    fake.state[0] = XINPUT_GAMEPAD{c.buttons, 0, 0, c.x, c.y, 0, 0};
    pads.Poll();
    EXPECT_EQ(Held(), c.held) << c.name;
  }
}

TEST_F(PadsTest, ButtonsPressOnceAsSpaceEnterAndFullScreen) {
  fake.connected[1] = true;
  struct Step {
    WORD buttons;
    std::vector<PadPress> presses;
  } steps[] = {
      {XINPUT_GAMEPAD_A, {PadPress::Space}},
      {XINPUT_GAMEPAD_A, {}},  // still held: no second press
      {XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START, {PadPress::Enter}},
      {0, {}},
      {XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_B, {PadPress::FullScreen}},
      {XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_BACK, {PadPress::Space, PadPress::Enter}},
  };
  // Each step is judged against the buttons of the step before, so their order matters. In the
  // last one Back is still down from the step before and gives no second FullScreen, while A and
  // Start were released in between and press again. B gives no press at all.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    fake.state[1].wButtons = steps[i].buttons;
    EXPECT_EQ(pads.Poll(), steps[i].presses) << "step " << i;
  }
}

TEST_F(PadsTest, TwoPadsCountOnceAndUnpluggingLetsGo) {
  fake.connected[0] = fake.connected[2] = true;
  fake.state[0].wButtons = XINPUT_GAMEPAD_DPAD_UP;
  fake.state[2].wButtons = XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_LEFT;
  pads.Poll();
  EXPECT_EQ(Held(), (std::array<bool, 4>{true, true, false, false}));
  // The fake keeps the buttons in state[2], so left can be let go only because the call now fails.
  // Up stays held through pad 0.
  fake.connected[2] = false;  // unplugged with left and up held
  pads.Poll();
  EXPECT_EQ(Held(), (std::array<bool, 4>{false, true, false, false}));
  fake.connected[0] = false;
  pads.Poll();
  EXPECT_EQ(Held(), (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(PadsTest, FocusLossLetsGoUntilTheButtonsAreReleased) {
  fake.connected[0] = true;
  fake.state[0].wButtons = XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_A;
  EXPECT_EQ(pads.Poll(), std::vector<PadPress>{PadPress::Space});
  pads.LetGo();
  EXPECT_FALSE(pads.IsDown(3));
  EXPECT_EQ(pads.Poll(), std::vector<PadPress>{}) << "a button held across the focus loss is no new press";
  EXPECT_FALSE(pads.IsDown(3)) << "nor is a direction held across it";
  // The release has to be seen by a Poll of its own; without that one the buttons would still
  // count as held across the focus loss.
  fake.state[0].wButtons = 0;
  pads.Poll();
  fake.state[0].wButtons = XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_A;
  EXPECT_EQ(pads.Poll(), std::vector<PadPress>{PadPress::Space});
  EXPECT_TRUE(pads.IsDown(3));
}

TEST_F(PadsTest, AnEmptySlotIsAskedAgainOnlyNowAndThen) {
  // The polls that ask are the first, then numbers kRetryPolls + 1 and twice that, counted from 0.
  // The loop stops right after the last of these, which makes three.
  for (int poll = 0; poll < 2 * (Pads::kRetryPolls + 1) + 1; ++poll) pads.Poll();
  EXPECT_EQ(fake.asked[0], 3) << "asking an empty slot is slow: once, then once every " << Pads::kRetryPolls + 1;
  fake.connected[3] = true;
  fake.state[3].wButtons = XINPUT_GAMEPAD_DPAD_RIGHT;
  // A run of kRetryPolls + 1 polls contains one that asks, even when the slot was asked just
  // before the pad appeared.
  for (int poll = 0; poll <= Pads::kRetryPolls; ++poll) pads.Poll();
  EXPECT_TRUE(pads.IsDown(2)) << "a pad plugged in is found within the retry interval";
}

}  // namespace
