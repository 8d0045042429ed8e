#pragma once
// One tick of the arrow keys: turn first (left before right), then step along
// the new heading (up before down). No collision and no key memory: the player
// walks through walls and off the grid.
#include "platform/Keys.h"
#include "world/World.h"

inline constexpr double MoveStep = 20;
double TurnStep();

void KeyboardTick(const HeldKeys& keys, Pose& player);
