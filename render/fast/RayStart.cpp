#include "render/fast/Batches.h"


namespace {

bool OpenFloor(const CellGrid& grid, std::int32_t cellX, std::int32_t cellY) {
  return CellGrid::Inside(cellX, cellY) && grid.At(cellX, cellY) == EmptyCell;
}

}  // namespace

// The lanes cannot start where a cell size is not the loaded one, nor from a
// point that does not round into 32 bits.
RayStart StartRays(const CellGrid& grid, double x, double y) {
  RayStart start;
  start.grid = &grid;
  if (grid.tileWidth != kLoadedTileSize || grid.tileHeight != kLoadedTileSize) return start;
  if (!RoundsIntoInt32(x) || !RoundsIntoInt32(y)) return start;
  const std::int32_t cellX = CellIndex(x, kLoadedTileSize), cellY = CellIndex(y, kLoadedTileSize);
  start.x = x;
  start.y = y;
  start.cellX = cellX;
  start.cellY = cellY;
  start.offsetX = CellOffset(x, kLoadedTileSize);
  start.offsetY = CellOffset(y, kLoadedTileSize);
  start.usable = true;
  start.outside = !CellGrid::Inside(cellX, cellY);
  start.blocked = !OpenFloor(grid, cellX, cellY);
  start.blockedAbove = !OpenFloor(grid, cellX, cellY - 1);
  start.blockedBelow = !OpenFloor(grid, cellX, cellY + 1);
  start.blockedLeft = !OpenFloor(grid, cellX - 1, cellY);
  start.blockedRight = !OpenFloor(grid, cellX + 1, cellY);
  return start;
}
