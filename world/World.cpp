/*
 * Holds world state in globals, which ResetWorld puts back to zeros and an empty name.
 */
#include "world/World.h"

CellGrid Map;
std::int16_t TileWidth = 0;
std::int16_t TileHeight = 0;
std::string MapName;
double PlayerX = 0.0;
double PlayerY = 0.0;
double PlayerAngle = 0.0;

void ResetWorld() {
  Map = CellGrid{};
  TileWidth = 0;
  TileHeight = 0;
  MapName.clear();
  PlayerX = 0.0;
  PlayerY = 0.0;
  PlayerAngle = 0.0;
}
