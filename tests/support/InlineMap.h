#pragma once
// Loads a few map rows through the real loader: '1'-'F' walls, ' ' floor,
// 'X' the player's start; every cell the rows do not give is wall 0.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "world/MapLoader.h"
#include "world/World.h"

// The world the rows give, the player on the X if there is one, facing 0.
inline World LoadRows(const std::vector<std::string>& rows) {
  TempDir dir;
  std::string text = "test map";
  for (const std::string& row : rows) (text += "\r\n") += row;
  MapLoad load = LoadMap(dir.Write("map1.txt", text));
  EXPECT_EQ(load.error, "") << "the inline map does not load";
  World world;
  EnterMap(world, std::move(load));
  return world;
}

// The world the rows give, the player at the given pose.
inline World LoadRows(const std::vector<std::string>& rows, const Pose& player) {
  World world = LoadRows(rows);
  world.player = player;
  return world;
}
