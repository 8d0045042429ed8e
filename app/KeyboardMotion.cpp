#include "app/KeyboardMotion.h"

#include "render/ModRender.h"
#include "world/Trigonometry.h"
#include "world/World.h"

double TurnStep() { return kPi / 56; }

void KeyboardTick(const Window& keys) {
  if (keys.IsKeyDown(VK_LEFT)) PlayerAngle = NormaliseAngle(PlayerAngle - TurnStep());
  else if (keys.IsKeyDown(VK_RIGHT)) PlayerAngle = NormaliseAngle(PlayerAngle + TurnStep());

  if (keys.IsKeyDown(VK_UP)) {
    PlayerX = PlayerX + Cosine(PlayerAngle) * MoveStep;
    PlayerY = PlayerY + Sine(PlayerAngle) * MoveStep;
  } else if (keys.IsKeyDown(VK_DOWN)) {
    PlayerX = PlayerX - Cosine(PlayerAngle) * MoveStep;
    PlayerY = PlayerY - Sine(PlayerAngle) * MoveStep;
  }
}
