// The largest map a file can hold: a header and 256 rows of 256 symbols. The
// WebAssembly build of the drawing tests runs this too, on a stack of 64 KiB,
// the default of later emscripten releases, so the load must keep its buffers
// off the stack.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"
#include "world/MapLoader.h"
#include "world/World.h"

namespace {

constexpr char kSymbols[] = "0123456789ABCDEF ";

// The symbol at (x, y): every code in turn along each row, shifted by the
// row, and the start on the grid's last cell.
char SymbolAt(int x, int y) { return x == 255 && y == 255 ? 'X' : kSymbols[(x + y) % 17]; }

TEST(FullMap, EveryCellOfTheLargestMapIsStored) {
  std::string text = "the largest map";
  for (int y = 0; y < kGridSize; ++y) {
    text += "\r\n";
    for (int x = 0; x < kGridSize; ++x) text += SymbolAt(x, y);
  }
  TempDir dir;
  const MapLoad load = LoadMap(dir.Write("map1.txt", text));
  ASSERT_EQ(load.error, "");
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const int code = (x + y) % 17 == 16 || SymbolAt(x, y) == 'X' ? EmptyCell : (x + y) % 17;
      ASSERT_EQ(load.grid(x, y), code) << x << "," << y;
    }
  }
  ASSERT_TRUE(load.start.has_value());
  EXPECT_EQ(load.start->x, 127.5 + 255 * 255);
  EXPECT_EQ(load.start->y, 127.5 + 255 * 255);
}

}  // namespace
