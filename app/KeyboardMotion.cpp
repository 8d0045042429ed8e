#include "app/KeyboardMotion.h"

#include <cmath>

#include "render/ModRender.h"
#include "world/World.h"

double TurnStep() { return kPi / 56; }

void KeyboardTick(const HeldKeys& keys) {
  if (keys.IsDown(kArrowLeft)) PlayerAngle = NormaliseAngle(PlayerAngle - TurnStep());
  else if (keys.IsDown(kArrowRight)) PlayerAngle = NormaliseAngle(PlayerAngle + TurnStep());

  if (keys.IsDown(kArrowUp)) {
    PlayerX = PlayerX + std::cos(PlayerAngle) * MoveStep;
    PlayerY = PlayerY + std::sin(PlayerAngle) * MoveStep;
  } else if (keys.IsDown(kArrowDown)) {
    PlayerX = PlayerX - std::cos(PlayerAngle) * MoveStep;
    PlayerY = PlayerY - std::sin(PlayerAngle) * MoveStep;
  }
}
