#include "app/KeyboardMotion.h"

#include <cmath>

#include "render/Angles.h"
#include "world/World.h"

double TurnStep() { return kPi / 56; }

void KeyboardTick(const Window& keys) {
  if (keys.IsKeyDown(VK_LEFT)) PlayerAngle = NormaliseAngle(PlayerAngle - TurnStep());
  else if (keys.IsKeyDown(VK_RIGHT)) PlayerAngle = NormaliseAngle(PlayerAngle + TurnStep());

  if (keys.IsKeyDown(VK_UP)) {
    PlayerX = PlayerX + std::cos(PlayerAngle) * MoveStep;
    PlayerY = PlayerY + std::sin(PlayerAngle) * MoveStep;
  } else if (keys.IsKeyDown(VK_DOWN)) {
    PlayerX = PlayerX - std::cos(PlayerAngle) * MoveStep;
    PlayerY = PlayerY - std::sin(PlayerAngle) * MoveStep;
  }
}
