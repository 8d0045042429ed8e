#include "render/fast/RayBatch.h"

#include "world/World.h"

namespace {

bool OpenFloor(std::int32_t cellX, std::int32_t cellY) {
  return CellGrid::Inside(cellX, cellY) && Map.At(cellX, cellY) == EmptyCell;
}

}  // namespace

// The lanes cannot start where a cell size is not the loaded one, nor from a
// point that does not round into 32 bits.
RayStart StartRays(double x, double y) {
  RayStart start;
  if (TileWidth != kLoadedTileSize || TileHeight != kLoadedTileSize) return start;
  if (!(x >= -2147483648.5 && x < 2147483647.5 && y >= -2147483648.5 && y < 2147483647.5)) return start;
  const std::int32_t cellX = CellIndex(x, kLoadedTileSize), cellY = CellIndex(y, kLoadedTileSize);
  start.x = x;
  start.y = y;
  start.cellX = cellX;
  start.cellY = cellY;
  start.offsetX = CellOffset(x, kLoadedTileSize);
  start.offsetY = CellOffset(y, kLoadedTileSize);
  start.usable = true;
  start.outside = !CellGrid::Inside(cellX, cellY);
  start.blocked = !OpenFloor(cellX, cellY);
  start.blockedAbove = !OpenFloor(cellX, cellY - 1);
  start.blockedBelow = !OpenFloor(cellX, cellY + 1);
  start.blockedLeft = !OpenFloor(cellX - 1, cellY);
  start.blockedRight = !OpenFloor(cellX + 1, cellY);
  return start;
}
