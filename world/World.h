#pragma once
// The one world state of the run: the grid, the cell size, the map's name and
// the player's pose. The loader writes the grid; the views only read it.
#include <array>
#include <cstdint>
#include <string>

#include "world/Numbers.h"

inline constexpr int kGridSize = 256;
inline constexpr std::uint8_t EmptyCell = 16;

// 256 x 256 cell codes, row after row: cell (x, y) is byte y * 256 + x.
class CellGrid {
 public:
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
  void Fill(std::uint8_t code) { cells_.fill(code); }

 private:
  static std::size_t Index(std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(y) * kGridSize + x; }
  std::array<std::uint8_t, kGridSize * kGridSize> cells_{};
};

extern CellGrid Map;
extern std::int16_t TileWidth;
extern std::int16_t TileHeight;
extern std::string MapName;
extern double PlayerX;
extern double PlayerY;
extern double PlayerAngle;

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

// Puts every global back to its value at program start.
void ResetWorld();
