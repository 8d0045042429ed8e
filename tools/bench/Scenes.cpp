/*
 * Turns a room into a map file on disk and loads it into a MainWindow over a headless window.
 * RoomMap settles the path first, writing a temporary file for the rooms made here, and Scene then
 * resizes and resets the window object. The temporary directory goes when the TempMap is
 * destroyed.
 */
#include "tools/bench/Scenes.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/Backend.h"

namespace {

// One cell of floor walled in on all sides: every ray's first step hits.
constexpr const char* kClosetMap =
    "closet\r\n"
    "111\r\n"
    "1X1\r\n"
    "111";

// Open floor 40 cells across around the player: no ray meets a wall within
// its 16 steps.
std::string FieldMap() {
  constexpr int kSide = 42;
  std::string text = "field\r\n" + std::string(kSide, '2');
  for (int y = 1; y < kSide - 1; ++y) {
    std::string row = "3" + std::string(kSide - 2, ' ') + "3";
    // The player stands at column 21, row 21, leaving 19 floor cells before the nearest wall.
    if (y == kSide / 2) row[kSide / 2] = 'X';
    text += "\r\n" + row;
  }
  return text + "\r\n" + std::string(kSide, '2');
}

}  // namespace

const char* RoomName(Room room) {
  switch (room) {
    case Room::Start: return "start";
    case Room::Closet: return "closet";
    case Room::Field: return "field";
  }
  return "?";
}

TempMap::TempMap(const std::string& text) {
  // mkdtemp replaces the six X's in place, so the string must be writable and end in them.
  std::string pattern = (std::filesystem::temp_directory_path() / "raycaster-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  directory_ = pattern;
  path_ = directory_ + "/map.txt";
  std::FILE* file = std::fopen(path_.c_str(), "wb");
  // The order matters: a null file is never written to, and fclose is checked because buffered
  // bytes may reach the disk only then.
  if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0)
    throw std::runtime_error("cannot write " + path_);
}

TempMap::~TempMap() {
  // The overload taking an error code does not throw on a file error, which would end the program
  // from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

RoomMap::RoomMap(Room room) {
  switch (room) {
    case Room::Start: shipped_ = MainWindow::DefaultMapPath(BackendProgramDirectory()); break;
    case Room::Closet: temp_ = std::make_unique<TempMap>(kClosetMap); break;
    case Room::Field: temp_ = std::make_unique<TempMap>(FieldMap()); break;
  }
}

Scene::Scene(Room room, int width, int height)
    : map_(room), window_(BackendText(), static_cast<float>(width), static_cast<float>(height)), form_(window_, map_.path()) {
  form_.OnResize();
  form_.ResetFromMap();
}
