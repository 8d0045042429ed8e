#include "world/ModFunctions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/Program.h"
#include "world/World.h"

// Windows' C library has none of the first two, and turns CR LF into LF unless
// told the file is binary.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace {

constexpr std::uint64_t kMaxLines = 257;
constexpr std::size_t kReadSize = 64 * 1024;

// What the load keeps of a map file read from start to end: the number of
// lines, whether an LF stands alone anywhere, and of each row line its length
// and its first 257 characters. Those decide the row: its 256 columns, and the
// one beyond them that is a fault whatever it holds. So the memory a load takes
// is the same however long its lines are.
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

void WriteLineToStderr(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

[[noreturn]] void CannotRead(const std::string& path, const char* reason) {
  FatalError("ReadWholeFile: Cannot read the map file (" + std::string(reason) + "): " + ToValidUtf8(path));
}

// Whether an open that failed with error found no file at path, rather than a
// file it may not read. Nothing is read after this look, whatever it finds.
bool NoFileThere(int error, const std::string& path) {
  if (error == ENOENT || error == ENOTDIR) return true;
  struct stat info {};
  return stat(path.c_str(), &info) != 0;  // a folder on the way that may not be searched, for one
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { close(fd_); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads the file from its one open to its end, as it stands then, through a
// buffer of fixed size. A missing file reads as an empty one unless missingIsError.
void ReadWholeFile(const std::string& path, bool missingIsError, MapLines& lines) {
  // Non-blocking, so that a pipe where the map should be cannot hang the load.
  const int fd = open(path.c_str(), O_RDONLY | O_BINARY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (!missingIsError && NoFileThere(error, path)) return;
    CannotRead(path, std::strerror(error));
  }
  const FileDescriptor file(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const char* reason = "not a regular file";
    if (S_ISDIR(info.st_mode)) reason = std::strerror(EISDIR);
    else if (info.st_mode == 0) reason = std::strerror(errno);
    CannotRead(path, reason);
  }
  char buffer[kReadSize];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) CannotRead(path, std::strerror(errno));
    if (got == 0) return;
    lines.Take(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

void LoadMap(const std::string& path, bool missingIsError) {
  ClearMap();
  MapLines lines;
  ReadWholeFile(path, missingIsError, lines);
  if (lines.Lines() > kMaxLines)
    FatalError("LoadMap: Invalid map, too many lines (max 257): " + ToValidUtf8(path));
  TileHeight = 255;
  TileWidth = 255;
  MapName = "untitled";
  if (lines.Lines() == 1 && lines.HasLoneLf())
    WriteLineToStderr("LoadMap: The map file has no CR LF line ends and was read as a header alone: " +
                      ToValidUtf8(path));
  for (std::size_t row = 0; row < lines.Rows(); ++row) {
    const std::string_view kept = lines.KeptOfRow(row);
    for (std::size_t k = 0; k < kept.size(); ++k)
      LoadMap_AssignSymbol(static_cast<std::int16_t>(k), static_cast<std::int16_t>(row), kept[k]);
  }
}

void ClearMap() { Map.Fill(0); }

void LoadMap_AssignSymbol(std::int16_t x, std::int16_t y, char symbol) {
  const int code = SymbolCode(symbol);
  if (code < 0) FatalError("LoadMap_AssignSymbol: Unknown symbol " + Quoted(symbol) + " at " + At(x, y) + " in " + MapName);
  if (!CellGrid::Inside(x, y))
    FatalError("LoadMap_AssignSymbol: Symbol " + Quoted(symbol) + " at " + At(x, y) +
               " lies beyond the grid's last column, 255, in " + MapName);
  Map(x, y) = static_cast<std::uint8_t>(code);
  if (symbol == 'X') {
    PlayerY = TileHeight / 2.0 + CheckedMul(y, TileHeight);
    PlayerX = TileWidth / 2.0 + CheckedMul(x, TileWidth);
  }
}

void FatalError(const std::string& text) {
  const std::string message = text.empty() ? "Unknown error: Aborting" : text;
  WriteLineToStderr(message);
  ShowErrorBox(message, "Operation aborted");
  EndProgram(1);
}
