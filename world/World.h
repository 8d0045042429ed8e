#pragma once
// The world a run draws: the grid with its cell size, the map's name and the
// player's pose. The app owns the one world of the run; the loader fills a
// grid, and the views read the grid and the pose they are given.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "world/Numbers.h"

inline constexpr int kGridSize = 256;
inline constexpr std::uint8_t EmptyCell = 16;

// 256 x 256 cell codes, row after row: cell (x, y) is byte y * 256 + x, and
// the world size of one cell. The cells are kept on the heap, so that a grid
// can live on a small stack.
class CellGrid {
 public:
  std::int16_t tileWidth = 0;   // world units per cell along x
  std::int16_t tileHeight = 0;  // along y

  static bool Inside(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(x) < kGridSize && static_cast<std::uint32_t>(y) < kGridSize;
  }
  // Checked access: an index outside 0..255 raises RuntimeFault::OutOfRange.
  std::uint8_t& operator()(std::int32_t x, std::int32_t y) {
    if (!Inside(x, y)) numbers_detail::Raise(RuntimeFault::OutOfRange);
    return cells_[Index(x, y)];
  }
  std::uint8_t operator()(std::int32_t x, std::int32_t y) const {
    if (!Inside(x, y)) numbers_detail::Raise(RuntimeFault::OutOfRange);
    return cells_[Index(x, y)];
  }
  // For callers that have tested Inside themselves.
  std::uint8_t At(std::int32_t x, std::int32_t y) const { return cells_[Index(x, y)]; }
  // The cells in the order above, for comparing whole grids.
  const std::uint8_t* Data() const { return cells_.data(); }
  // Every cell becomes code.
  void Fill(std::uint8_t code) { std::fill(cells_.begin(), cells_.end(), code); }

 private:
  static std::size_t Index(std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(y) * kGridSize + x; }
  std::vector<std::uint8_t> cells_ = std::vector<std::uint8_t>(kGridSize * kGridSize);
};

// Where the player stands, in world units, and the heading in radians.
struct Pose {
  double x = 0;
  double y = 0;
  double angle = 0;
};

// At the start of a run every cell is wall 0, the cell size 0 and the pose 0.
struct World {
  CellGrid grid;
  std::string mapName;
  Pose player;
};

// The cell size every load sets. Dividing by it as a constant lets the compiler
// multiply instead of divide, with the same quotient and remainder.
inline constexpr std::int32_t kLoadedTileSize = 255;

// The cell that holds world coordinate p along one axis, and where p lies in it.
// p is rounded (halves to even) first, then divided with truncation toward zero.
inline std::int32_t CellIndex(double p, std::int32_t size) {
  const std::int32_t rounded = RoundToInt32(p);
  return size == kLoadedTileSize ? rounded / kLoadedTileSize : DivideTruncating(rounded, size);
}
inline double CellOffset(double p, std::int32_t size) {
  const std::int32_t rounded = RoundToInt32(p);
  return size == kLoadedTileSize ? rounded % kLoadedTileSize : RemainderTruncating(rounded, size);
}
