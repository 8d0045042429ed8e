#pragma once
// What a game controller stands for, the same on every backend: the d-pad or
// the left stick as the arrows, South as Space, Start as Enter and Back as F11.

// What a pad button press stands for; the window acts on it as on the key.
enum class PadPress { None, Space, Enter, FullScreen };

// How far the stick must leave its centre to count as held, on the -32768 to
// 32767 scale both SDL and XInput read; a resting stick seldom reads exactly 0.
inline constexpr int kStickDeadZone = 8000;

// Whether the stick holds direction 0 to 3 (left, up, right, down, the order of
// kArrowLeft to kArrowDown), with y growing downward.
inline bool StickHolds(int direction, int x, int yDown) {
  switch (direction) {
    case 0: return x < -kStickDeadZone;
    case 1: return yDown < -kStickDeadZone;
    case 2: return x > kStickDeadZone;
    default: return yDown > kStickDeadZone;
  }
}
