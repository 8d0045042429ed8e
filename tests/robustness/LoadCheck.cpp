/*
 * Feeds one input through the real loader by way of a file on disk and sets the result beside what
 * ExpectLoad works out from the same bytes. A failed write or an exception ends the check at once
 * with its own text. Otherwise the message and grid checks add their findings to one stream, so an
 * empty string means that nothing differed.
 */
#include "tests/robustness/LoadCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <sstream>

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
    // write may take fewer bytes than asked, so the loop goes on from the count already stored.
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  // close runs first in the condition, so the descriptor is released even after a short write.
  return close(fd) == 0 && done == bytes.size();
}

void CheckMessage(const std::string& error, const ExpectedLoad& want, std::ostream& problems) {
  if (!IsValidUtf8(error)) problems << "message is not valid UTF-8\n";
  // Called for a rejected load, so an expected success is itself a mismatch, whatever the message
  // says.
  if (want.loads || error != want.message)
    problems << "message '" << error << "', expected "
             << (want.loads ? "a completed load" : "'" + want.message + "'") << "\n";
}

void CheckGrid(const ExpectedLoad& want, const MapLoad& load, std::ostream& problems) {
  const CellGrid& grid = load.grid;
  if (load.Completed() && (grid.tileWidth != 255 || grid.tileHeight != 255 || load.name != "untitled"))
    problems << "cell size " << grid.tileWidth << " x " << grid.tileHeight << ", name '" << load.name << "'\n";
  // The expected cells are all codes from 0 to 16, so equal bytes need no look at each cell.
  const bool sameCells = std::memcmp(grid.Data(), want.cells.data(), want.cells.size()) == 0;
  for (int y = 0; y < kGridSize && !sameCells; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const int code = grid.At(x, y);
      // The upper bound catches a code above 16 even if the model were to hold the same value.
      if (code > EmptyCell || code != want.cells[y * kGridSize + x]) {
        problems << "cell " << x << "," << y << " holds " << code << ", not "
                 << int{want.cells[y * kGridSize + x]} << "\n";
        // One differing cell is enough; the player check is skipped as well.
        return;
      }
    }
  }
  // A map without an "X" leaves the player where a new world has it.
  const MapStart start = load.start.value_or(MapStart{0, 0});
  if (start.x != want.playerX || start.y != want.playerY)
    problems << "player at " << start.x << "," << start.y << ", not " << want.playerX << "," << want.playerY << "\n";
}

}  // namespace

std::string CheckLoad(std::string_view bytes, const std::string& path) {
  if (!WriteFile(path, bytes)) return "cannot write " + path;
  MapLoad load;
  try {
    load = LoadMap(path);
  } catch (const std::exception& error) {
    return std::string("the load threw: ") + error.what();
  } catch (...) {
    return "the load threw something that is no exception";
  }
  const ExpectedLoad want = ExpectLoad(bytes, path);
  std::ostringstream problems;
  if (!load.Completed()) CheckMessage(load.error, want, problems);
  else if (!want.loads) problems << "completed a load that ends with '" << want.message << "'\n";
  // Runs for rejected loads too, since the rows before the fault must already be stored.
  CheckGrid(want, load, problems);
  return problems.str();
}
