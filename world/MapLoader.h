#pragma once
// The map loader. A map file is 8-bit text cut into lines at CR LF: a header
// line that is never read, then up to 256 grid rows of the symbols "0"-"9",
// "A"-"F" (walls), " " (floor) and "X" (floor, the player's start).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "world/World.h"

struct MapStart {
  double x;
  double y;
};

// What one load of a map file gives. A malformed or unreadable file gives the
// error, whose message the program shows before it ends; the grid then holds
// what the load had stored before it found the fault.
struct MapLoad {
  std::string error;  // empty when the load completed
  CellGrid grid;      // cleared, then filled row by row; 255-wide cells once the line count passed
  std::string name;   // "untitled" once the line count passed
  std::optional<MapStart> start;  // the centre of the last "X" stored

  bool Completed() const { return error.empty(); }
};

// A path kept in UTF-8, as the program keeps every path: on Windows converted
// to the UTF-16 of its file names, elsewhere its bytes as they are.
inline std::filesystem::path PathOfUtf8(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

// A missing file loads as an empty one, unless missingIsError: then its error
// names the reason the look for it gave. A file without a single CR LF is read
// as a header alone and says so on standard error.
MapLoad LoadMap(const std::filesystem::path& path, bool missingIsError = false);

// The error of a map file that could not be read, for the reason given.
std::string CannotRead(const std::filesystem::path& path, const std::string& reason);

// A completed load becomes the world: its grid, its name, and the player on its
// start if it has one. The heading stays as it was.
void EnterMap(World& world, MapLoad&& load);

// Every cell becomes wall 0; the cell size stays.
void ClearMap(CellGrid& grid);
