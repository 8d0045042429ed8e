#include "render/fast/RayBatch.h"

#include <array>
#include <cstring>

#include "world/World.h"

namespace {

bool OpenFloor(std::int32_t cellX, std::int32_t cellY) {
  return CellGrid::Inside(cellX, cellY) && Map.At(cellX, cellY) == EmptyCell;
}

// Whether every cell `ring` steps from (cellX, cellY), counting a step along
// either axis, lies in the grid and is open floor.
bool RingOpen(std::int32_t cellX, std::int32_t cellY, std::int32_t ring) {
  if (ring == 0) return OpenFloor(cellX, cellY);
  for (std::int32_t d = 0; d < ring; ++d)
    if (!OpenFloor(cellX + ring - d, cellY + d) || !OpenFloor(cellX - d, cellY + ring - d) ||
        !OpenFloor(cellX - ring + d, cellY - d) || !OpenFloor(cellX + d, cellY - ring + d))
      return false;
  return true;
}

constexpr std::int32_t kSquareSide = 2 * MaxRaySteps + 1;

// For each reach r, 0xFF at the cells of a row of the square around a cell
// (kSquareSide of them, the middle one the cell's) that lie within r of it.
constexpr auto kReachBytes = [] {
  std::array<std::array<std::uint8_t, kSquareSide>, MaxRaySteps + 1> bytes{};
  for (std::int32_t reach = 0; reach <= MaxRaySteps; ++reach)
    for (std::int32_t dx = -reach; dx <= reach; ++dx) bytes[reach][dx + MaxRaySteps] = 0xFF;
  return bytes;
}();

// Whether every cell within MaxRaySteps steps of (cellX, cellY), all of them
// in the grid, is open floor: the rows of the square around it in 8-byte
// words, the cells beyond each row's reach counted as open.
bool DiamondOpen(std::int32_t cellX, std::int32_t cellY) {
  constexpr std::uint64_t kOpenBytes = 0x0101010101010101ull * EmptyCell;
  std::uint64_t closed = 0;
  for (std::int32_t dy = -MaxRaySteps; dy <= MaxRaySteps; ++dy) {
    const std::uint8_t* row = Map.Data() + (cellY + dy) * kGridSize + cellX - MaxRaySteps;
    const std::uint8_t* reach = kReachBytes[MaxRaySteps - (dy < 0 ? -dy : dy)].data();
    // The last word ends with the row's last cell, overlapping the one before.
    for (const std::int32_t from : {0, 8, 16, kSquareSide - 16, kSquareSide - 8}) {
      std::uint64_t word, inReach;
      std::memcpy(&word, row + from, sizeof word);
      std::memcpy(&inReach, reach + from, sizeof inReach);
      closed |= (word ^ kOpenBytes) & inReach;
    }
  }
  return closed == 0;
}

int OpenSteps(std::int32_t cellX, std::int32_t cellY) {
  const auto inner = [](std::int32_t cell) { return cell >= MaxRaySteps && cell < kGridSize - MaxRaySteps; };
  if (inner(cellX) && inner(cellY) && DiamondOpen(cellX, cellY)) return MaxRaySteps;
  for (std::int32_t ring = 0; ring <= MaxRaySteps; ++ring)
    if (!RingOpen(cellX, cellY, ring)) return ring == 0 ? 0 : ring - 1;
  return MaxRaySteps;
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
  start.openSteps = OpenSteps(cellX, cellY);
  start.blockedAbove = !OpenFloor(cellX, cellY - 1);
  start.blockedBelow = !OpenFloor(cellX, cellY + 1);
  start.blockedLeft = !OpenFloor(cellX - 1, cellY);
  start.blockedRight = !OpenFloor(cellX + 1, cellY);
  return start;
}
