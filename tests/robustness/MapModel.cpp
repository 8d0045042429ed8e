/*
 * Computes the expected result of a load in one pass: the bytes are split into lines, the first
 * line is skipped as a header, and each later symbol becomes a cell code. The pass stops at the
 * first fault in reading order, leaving the cells stored up to then in the result.
 */
#include "tests/robustness/MapModel.h"

#include <vector>

#include "world/TextEncoding.h"

namespace {

// Only the pair CR LF ends a line; a lone CR or LF stays in the row as a symbol. "a\r\n" gives "a"
// and an empty last line, while empty text gives no line at all.
std::vector<std::string_view> SplitAtCrLf(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      lines.push_back(text.substr(begin, i - begin));
      begin = i + 2;
      ++i;
    }
  }
  lines.push_back(text.substr(begin));
  return lines;
}

// Returns -1 for an unknown symbol. 'A' stands at index 10 and so gives 10.
int CodeOf(char symbol) {
  if (symbol == 'X' || symbol == ' ') return 16;
  constexpr std::string_view kWalls = "0123456789ABCDEF";
  const std::size_t at = kWalls.find(symbol);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string Where(char symbol, std::size_t x, std::size_t y) {
  std::string where = "'";
  where += Windows1252ToUtf8(static_cast<unsigned char>(symbol));
  where += "' at " + std::to_string(x) + "," + std::to_string(y);
  return where;
}

}  // namespace

ExpectedLoad ExpectLoad(std::string_view bytes, const std::string& path) {
  ExpectedLoad want;
  const std::vector<std::string_view> lines = SplitAtCrLf(bytes);
  // One header and 256 rows make 257 lines.
  if (lines.size() > 257) {
    want.loads = false;
    want.message = "LoadMap: Invalid map, too many lines (max 257): " + path;
    return want;
  }
  for (std::size_t y = 0; y + 1 < lines.size(); ++y) {
    const std::string_view row = lines[y + 1];
    for (std::size_t x = 0; x < row.size(); ++x) {
      const int code = CodeOf(row[x]);
      // An unknown symbol beyond column 255 is reported as unknown, not as out of range.
      if (code < 0 || x > 255) {
        want.loads = false;
        want.message = code < 0 ? "LoadMap_AssignSymbol: Unknown symbol " + Where(row[x], x, y) + " in untitled"
                                : "LoadMap_AssignSymbol: Symbol " + Where(row[x], x, y) +
                                      " lies beyond the grid's last column, 255, in untitled";
        return want;
      }
      want.cells[y * 256 + x] = static_cast<std::uint8_t>(code);
      if (row[x] == 'X') {
        // An X at column 2, row 1 gives 637.5 and 382.5. A later X overwrites an earlier one.
        want.playerX = 127.5 + 255.0 * static_cast<double>(x);
        want.playerY = 127.5 + 255.0 * static_cast<double>(y);
      }
    }
  }
  return want;
}
