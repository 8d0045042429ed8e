#include "app/KeyboardMotion.h"

#include "render/Angles.h"
#include "world/Trigonometry.h"

double TurnStep() { return kPi / 56; }

void KeyboardTick(const Window& keys, Pose& player) {
  if (keys.IsKeyDown(VK_LEFT)) player.angle = NormaliseAngle(player.angle - TurnStep());
  else if (keys.IsKeyDown(VK_RIGHT)) player.angle = NormaliseAngle(player.angle + TurnStep());

  if (keys.IsKeyDown(VK_UP)) {
    player.x = player.x + Cosine(player.angle) * MoveStep;
    player.y = player.y + Sine(player.angle) * MoveStep;
  } else if (keys.IsKeyDown(VK_DOWN)) {
    player.x = player.x - Cosine(player.angle) * MoveStep;
    player.y = player.y - Sine(player.angle) * MoveStep;
  }
}
