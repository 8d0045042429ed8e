#pragma once
// Maps and poses that first-person frames are checked on: open floor, where
// rays go their full sixteen steps, pillars that end neighbouring rays at
// different steps, and the corners of the march (walls beside and around
// the player, the grid's edge, points near the limits of 32 bits).
#include <string>
#include <vector>

#include "render/Angles.h"

// 40 x 40 cells of floor inside walls of every kind.
inline std::vector<std::string> Field() {
  std::vector<std::string> rows{std::string(42, '5')};
  for (int y = 0; y < 40; ++y) rows.push_back("7" + std::string(40, ' ') + "E");
  rows.push_back(std::string(42, '0'));
  return rows;
}

// The same field with pillars dotted over it, so that neighbouring rays end
// after different numbers of steps.
inline std::vector<std::string> PillaredField() {
  std::vector<std::string> rows = Field();
  for (std::size_t y = 3; y + 1 < rows.size(); y += 5)
    for (std::size_t x = 2 + y % 3; x + 1 < rows[y].size(); x += 4) rows[y][x] = "123456"[(x + y) % 6];
  return rows;
}

struct FrameScene {
  const char* name;
  std::vector<std::string> rows;
  double x, y, angle;
};

inline std::vector<FrameScene> FrameScenes() {
  return {
      // Halves round to even, so the cell index can run a cell ahead of the point.
      {"OpenFieldFromCellCentre", Field(), 5227.5, 5227.5, 0.3},
      {"OpenFieldFromCellCorner", Field(), 5100, 5355, kThreeHalvesPi},
      {"OpenFieldLookingLeft", Field(), 5000.25, 4999.75, kPi},
      {"AmongPillars", PillaredField(), 5227.5, 5100.5, 2.2},
      {"AmongPillarsLookingUp", PillaredField(), 5355, 4975.5, kThreeHalvesPi},
      {"Closet", {"111", "1X1", "111"}, 382.5, 382.5, kThreeHalvesPi},
      {"BesideAWall", {"1234567", "8     9", "A X   B", "C  1  D", "EF0 1  "}, 255.3, 382.5, kPi},
      {"InsideAWall", {"1234567", "8     9", "A X   B"}, 127.5, 127.5, 1.0},
      {"RaysLeaveTheGrid", {"   ", "   "}, 127.5, 300.2, 4.0},
      {"OutsideTheGrid", {"1X1"}, -1000.3, 500, 0.2},
      {"BeyondThirtyTwoBits", {"1X1"}, 2147483647.6, 100, 2.0},
      {"JustWithinThirtyTwoBits", {"1X1"}, 2147483647.4, -2147483648.4, 5.0},
  };
}
