#include "world/ModFunctions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/Program.h"
#include "world/World.h"

namespace {

constexpr std::size_t kMaxLines = 257;
constexpr std::string_view kLineEnd = "\r\n";

// Lines cut at every CR LF: none for an empty text, and a CR LF at the very end
// leaves a last, empty line. Counting stops once the limit is passed.
std::size_t CountLines(std::string_view text, std::size_t limit) {
  if (text.empty()) return 0;
  std::size_t lines = 1;
  for (std::size_t at = text.find(kLineEnd); at != std::string_view::npos && lines <= limit;
       at = text.find(kLineEnd, at + kLineEnd.size()))
    ++lines;
  return lines;
}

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

[[noreturn]] void CannotRead(const std::string& path, const char* reason) {
  FatalError("ReadWholeFile: Cannot read the map file (" + std::string(reason) + "): " + ToValidUtf8(path));
}

}  // namespace

void LoadMap(const std::string& path, bool missingIsError) {
  if (missingIsError && !FileExists(path)) CannotRead(path, std::strerror(ENOENT));
  ClearMap();
  const std::string text = ReadWholeFile(path);
  if (CountLines(text, kMaxLines) > kMaxLines)
    FatalError("LoadMap: Invalid map, too many lines (max 257): " + ToValidUtf8(path));
  TileHeight = 255;
  TileWidth = 255;
  MapName = "untitled";
  const std::string_view all = text;
  std::size_t begin = all.find(kLineEnd);  // line 1, the header, is skipped
  for (std::int16_t row = 0; begin != std::string_view::npos; ++row) {
    begin += kLineEnd.size();
    const std::size_t end = all.find(kLineEnd, begin);
    const std::string_view line = all.substr(begin, end == std::string_view::npos ? all.size() - begin : end - begin);
    for (std::size_t k = 0; k < line.size(); ++k) LoadMap_AssignSymbol(static_cast<std::int16_t>(k), row, line[k]);
    begin = end;
  }
}

std::string ReadWholeFile(const std::string& path) {
  if (!FileExists(path)) return {};
  // Non-blocking, so that a pipe where the map should be cannot hang the load.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) CannotRead(path, std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const char* reason = "not a regular file";
    if (S_ISDIR(info.st_mode)) reason = std::strerror(EISDIR);
    else if (info.st_mode == 0) reason = std::strerror(errno);
    close(fd);
    CannotRead(path, reason);
  }
  // Read exactly the size the file has now, then make sure nothing follows:
  // a file that grew or shrank meanwhile is read as it stands at the end.
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  for (;;) {
    char more[4096];
    const bool full = filled == text.size();
    const ssize_t got = full ? read(fd, more, sizeof more) : read(fd, text.data() + filled, text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      CannotRead(path, std::strerror(error));
    }
    if (got == 0) break;
    if (full) text.append(more, static_cast<std::size_t>(got));
    filled += static_cast<std::size_t>(got);
  }
  close(fd);
  text.resize(filled);
  return text;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

void ClearMap() {
  for (std::int16_t y = 0; y < kGridSize; ++y)
    for (std::int16_t x = 0; x < kGridSize; ++x) LoadMap_AssignSymbol(x, y, '0');
}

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
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  ShowErrorBox(message, "Operation aborted");
  EndProgram(1);
}
