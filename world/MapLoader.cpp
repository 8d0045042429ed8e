#include "world/MapLoader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "world/TextEncoding.h"

namespace {

constexpr std::uint64_t kMaxLines = 257;
constexpr std::size_t kReadSize = 64 * 1024;

// What the load keeps of a map file read from start to end: the number of
// lines, whether an LF stands alone anywhere, and of each row line its length
// and its first 257 characters. Those decide the row: its 256 columns, and the
// one beyond them that is a fault whatever it holds. So the memory a load takes
// is the same however long its lines are. About 67 KiB: kept on the heap.
class MapLines {
 public:
  static constexpr std::size_t kKept = kGridSize + 1;

  // The bytes of a file in order, cut anywhere.
  void Take(const char* bytes, std::size_t count) {
    while (count > 0) {
      const char* lf = static_cast<const char*>(std::memchr(bytes, '\n', count));
      const std::size_t before = lf ? static_cast<std::size_t>(lf - bytes) : count;
      TakeWithinLine(bytes, before);
      if (!lf) return;
      TakeLf();
      bytes += before + 1;
      count -= before + 1;
    }
  }

  // Lines cut at every CR LF: none for an empty file, and a CR LF at the very
  // end leaves a last, empty line.
  std::uint64_t Lines() const { return empty_ ? 0 : crLfs_ + 1; }
  bool HasLoneLf() const { return loneLf_; }
  std::size_t Rows() const { return static_cast<std::size_t>(std::min<std::uint64_t>(crLfs_, kGridSize)); }
  std::string_view KeptOfRow(std::size_t row) const {
    return {rows_[row].data(), static_cast<std::size_t>(std::min<std::uint64_t>(lengths_[row], kKept))};
  }

 private:
  // Row r is line r + 2; the header and the lines after the last row are only counted.
  std::uint64_t* CurrentRowLength() { return crLfs_ >= 1 && crLfs_ <= kGridSize ? &lengths_[crLfs_ - 1] : nullptr; }

  void TakeWithinLine(const char* bytes, std::size_t count) {
    if (count == 0) return;
    empty_ = false;
    last_ = bytes[count - 1];
    std::uint64_t* length = CurrentRowLength();
    if (!length) return;
    if (*length < kKept)
      std::memcpy(rows_[crLfs_ - 1].data() + *length, bytes, std::min<std::uint64_t>(count, kKept - *length));
    *length += count;
  }

  void TakeLf() {
    if (last_ != '\r') {
      loneLf_ = true;
      TakeWithinLine("\n", 1);
      return;
    }
    // The CR was taken as the line's last character; it belongs to the line end.
    if (std::uint64_t* length = CurrentRowLength()) --*length;
    ++crLfs_;
    last_ = '\n';
  }

  std::uint64_t crLfs_ = 0;
  bool empty_ = true;
  bool loneLf_ = false;
  char last_ = 0;  // the last byte taken
  std::array<std::uint64_t, kGridSize> lengths_{};
  std::array<std::array<char, kKept>, kGridSize> rows_;  // only the first length bytes of a row are set
};

// The code of a map symbol, or -1 for a character the format does not know.
int SymbolCode(char symbol) {
  if (symbol == 'X') return EmptyCell;
  if (symbol >= '0' && symbol <= '9') return symbol - '0';
  if (symbol >= 'A' && symbol <= 'F') return symbol - 'A' + 10;
  if (symbol == ' ') return EmptyCell;
  return -1;
}

std::string Quoted(char symbol) {
  std::string quoted(1, '\'');
  quoted += Windows1252ToUtf8(static_cast<unsigned char>(symbol));
  quoted += '\'';
  return quoted;
}

std::string At(std::int16_t x, std::int16_t y) { return std::to_string(x) + "," + std::to_string(y); }

// The path as it was passed, in UTF-8: the bytes of a POSIX path with those
// that are not UTF-8 taken as Windows-1252, a Windows path converted.
std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return ToValidUtf8(std::string(utf8.begin(), utf8.end()));
}


// The reason an open or a read failed, as the C library words it.
std::string ReasonOfErrno(int error) {
  return error != 0 ? std::generic_category().message(error) : "an input error";
}

// Reads the file from its one open to its end, as it stands then, through a
// buffer of fixed size, and returns the error or "". A missing file reads as
// an empty one unless missingIsError. Only a regular file is opened, so that a
// pipe where the map should be cannot hang the load.
std::string ReadWholeFile(const std::filesystem::path& path, bool missingIsError, MapLines& lines) {
  std::error_code looked;
  const std::filesystem::file_status status = std::filesystem::status(path, looked);
  // A folder on the way that may not be searched hides the file, too.
  if (looked || status.type() == std::filesystem::file_type::not_found) {
    if (!missingIsError) return "";
    return CannotRead(path, looked ? looked.default_error_condition().message()
                                   : std::make_error_code(std::errc::no_such_file_or_directory).message());
  }
  if (std::filesystem::is_directory(status))
    return CannotRead(path, std::make_error_code(std::errc::is_a_directory).message());
  if (!std::filesystem::is_regular_file(status)) return CannotRead(path, "not a regular file");
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) return CannotRead(path, ReasonOfErrno(errno));
  const auto buffer = std::make_unique<char[]>(kReadSize);
  for (;;) {
    errno = 0;
    file.read(buffer.get(), kReadSize);
    lines.Take(buffer.get(), static_cast<std::size_t>(file.gcount()));
    if (file.eof()) return "";
    if (!file) return CannotRead(path, ReasonOfErrno(errno));
  }
}

// Stores one symbol of a row line, or gives the error it is.
bool StoreSymbol(MapLoad& load, std::int16_t x, std::int16_t y, char symbol) {
  const int code = SymbolCode(symbol);
  if (code < 0) {
    load.error = "LoadMap_AssignSymbol: Unknown symbol " + Quoted(symbol) + " at " + At(x, y) + " in " + load.name;
    return false;
  }
  if (!CellGrid::Inside(x, y)) {
    load.error = "LoadMap_AssignSymbol: Symbol " + Quoted(symbol) + " at " + At(x, y) +
                 " lies beyond the grid's last column, 255, in " + load.name;
    return false;
  }
  load.grid(x, y) = static_cast<std::uint8_t>(code);
  if (symbol == 'X') {
    const std::int16_t width = load.grid.tileWidth, height = load.grid.tileHeight;
    load.start = MapStart{width / 2.0 + CheckedMul(x, width), height / 2.0 + CheckedMul(y, height)};
  }
  return true;
}

void WriteLineToStderr(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

std::string CannotRead(const std::filesystem::path& path, const std::string& reason) {
  return "ReadWholeFile: Cannot read the map file (" + reason + "): " + PathText(path);
}

MapLoad LoadMap(const std::filesystem::path& path, bool missingIsError) {
  MapLoad load;
  ClearMap(load.grid);
  const auto lines = std::make_unique<MapLines>();
  load.error = ReadWholeFile(path, missingIsError, *lines);
  if (!load.Completed()) return load;
  if (lines->Lines() > kMaxLines) {
    load.error = "LoadMap: Invalid map, too many lines (max 257): " + PathText(path);
    return load;
  }
  load.grid.tileHeight = 255;
  load.grid.tileWidth = 255;
  load.name = "untitled";
  if (lines->Lines() == 1 && lines->HasLoneLf())
    WriteLineToStderr("LoadMap: The map file has no CR LF line ends and was read as a header alone: " + PathText(path));
  for (std::size_t row = 0; row < lines->Rows(); ++row) {
    const std::string_view kept = lines->KeptOfRow(row);
    for (std::size_t k = 0; k < kept.size(); ++k)
      if (!StoreSymbol(load, static_cast<std::int16_t>(k), static_cast<std::int16_t>(row), kept[k])) return load;
  }
  return load;
}

void EnterMap(World& world, MapLoad&& load) {
  world.grid = std::move(load.grid);
  world.mapName = std::move(load.name);
  if (load.start) {
    world.player.x = load.start->x;
    world.player.y = load.start->y;
  }
}

void ClearMap(CellGrid& grid) { grid.Fill(0); }
