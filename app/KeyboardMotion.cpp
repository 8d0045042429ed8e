#include "app/KeyboardMotion.h"

#include <cmath>

#include "render/Angles.h"

double TurnStep() { return kPi / 56; }

void KeyboardTick(const Window& keys, Pose& player) {
  if (keys.IsKeyDown(VK_LEFT)) player.angle = NormaliseAngle(player.angle - TurnStep());
  else if (keys.IsKeyDown(VK_RIGHT)) player.angle = NormaliseAngle(player.angle + TurnStep());

  if (keys.IsKeyDown(VK_UP)) {
    player.x = player.x + std::cos(player.angle) * MoveStep;
    player.y = player.y + std::sin(player.angle) * MoveStep;
  } else if (keys.IsKeyDown(VK_DOWN)) {
    player.x = player.x - std::cos(player.angle) * MoveStep;
    player.y = player.y - std::sin(player.angle) * MoveStep;
  }
}
