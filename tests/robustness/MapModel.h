#pragma once
// What loading a map file must come to, worked out line by line from the
// format's rules rather than from the loader: the cells stored and where the
// player stands, and, when the file is rejected, the one message that ends the
// program (the cells of the rows before the fault are stored all the same).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ExpectedLoad {
  bool loads = true;
  std::string message;                       // when the load is rejected
  std::array<std::uint8_t, 256 * 256> cells{};  // row after row
  double playerX = 0.0;                      // from a start at 0, 0
  double playerY = 0.0;
};

// path is the map's path as passed to the loader; it must be plain ASCII.
ExpectedLoad ExpectLoad(std::string_view bytes, const std::string& path);
