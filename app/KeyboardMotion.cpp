/*
 * Changes the pose in place by fixed amounts per call, so the speed follows from how often ticks
 * come.
 */
#include "app/KeyboardMotion.h"

#include "render/Angles.h"
#include "world/Trigonometry.h"

// 112 steps make a full turn.
double TurnStep() { return kPi / 56; }

void KeyboardTick(const HeldKeys& keys, Pose& player) {
  if (keys.IsDown(kArrowLeft)) player.angle = NormaliseAngle(player.angle - TurnStep());
  else if (keys.IsDown(kArrowRight)) player.angle = NormaliseAngle(player.angle + TurnStep());

  if (keys.IsDown(kArrowUp)) {
    // At three halves of pi the sine is -1, so y goes from 100 to 80.
    player.x = player.x + Cosine(player.angle) * MoveStep;
    player.y = player.y + Sine(player.angle) * MoveStep;
  } else if (keys.IsDown(kArrowDown)) {
    player.x = player.x - Cosine(player.angle) * MoveStep;
    player.y = player.y - Sine(player.angle) * MoveStep;
  }
}
