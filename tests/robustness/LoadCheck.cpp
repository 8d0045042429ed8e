#include "tests/robustness/LoadCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <optional>
#include <sstream>

#include "platform/Headless.h"
#include "tests/robustness/MapModel.h"
#include "tests/robustness/Utf8.h"
#include "world/MapLoader.h"
#include "world/World.h"

namespace {

bool WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return close(fd) == 0 && done == bytes.size();
}

void CheckMessage(const HeadlessProgram& program, int status, const ExpectedLoad& want, std::ostream& problems) {
  if (status != 1) problems << "exit status " << status << "\n";
  if (program.boxes != 1) problems << program.boxes << " error boxes\n";
  if (program.boxTitle != "Operation aborted") problems << "box title '" << program.boxTitle << "'\n";
  if (!IsValidUtf8(program.boxMessage)) problems << "message is not valid UTF-8\n";
  if (want.loads || program.boxMessage != want.message)
    problems << "message '" << program.boxMessage << "', expected "
             << (want.loads ? "a completed load" : "'" + want.message + "'") << "\n";
}

void CheckWorld(const ExpectedLoad& want, bool loaded, std::ostream& problems) {
  if (loaded && (TileWidth != 255 || TileHeight != 255 || MapName != "untitled"))
    problems << "cell size " << TileWidth << " x " << TileHeight << ", name '" << MapName << "'\n";
  // The expected cells are all codes from 0 to 16, so equal bytes need no look at each cell.
  const bool sameCells = std::memcmp(Map.Data(), want.cells.data(), want.cells.size()) == 0;
  for (int y = 0; y < kGridSize && !sameCells; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const int code = Map.At(x, y);
      if (code > EmptyCell || code != want.cells[y * kGridSize + x]) {
        problems << "cell " << x << "," << y << " holds " << code << ", not "
                 << int{want.cells[y * kGridSize + x]} << "\n";
        return;
      }
    }
  }
  if (PlayerX != want.playerX || PlayerY != want.playerY)
    problems << "player at " << PlayerX << "," << PlayerY << ", not " << want.playerX << "," << want.playerY << "\n";
}

}  // namespace

std::string CheckLoad(std::string_view bytes, const std::string& path) {
  if (!WriteFile(path, bytes)) return "cannot write " + path;
  ResetWorld();
  HeadlessProgram program;
  std::optional<int> status;
  try {
    LoadMap(path);
  } catch (const ProgramEnded& ended) {
    status = ended.status;
  } catch (const std::exception& error) {
    return std::string("the load threw: ") + error.what();
  } catch (...) {
    return "the load threw something that is no exception";
  }
  const ExpectedLoad want = ExpectLoad(bytes, path);
  std::ostringstream problems;
  if (status) CheckMessage(program, *status, want, problems);
  else if (!want.loads || program.boxes != 0)
    problems << "completed a load that ends with '" << want.message << "', " << program.boxes << " boxes\n";
  CheckWorld(want, !status, problems);
  return problems.str();
}
