#pragma once
// Loads a few map rows through the real loader: '1'-'F' walls, ' ' floor,
// 'X' the player's start; every cell the rows do not give is wall 0.
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "world/MapLoader.h"

inline void LoadRows(const std::vector<std::string>& rows) {
  TempDir dir;
  std::string text = "test map";
  for (const std::string& row : rows) (text += "\r\n") += row;
  LoadMap(dir.Write("map1.txt", text));
}
