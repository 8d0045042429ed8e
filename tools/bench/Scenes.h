#pragma once
// The worlds the benchmarks draw: the shipped map from its start, a one-cell
// room and a large open room, each loaded the way the program loads a map.
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "platform/Headless.h"
#include "platform/Surface.h"

enum class Room { Start, Closet, Field };

const char* RoomName(Room room);

// A map file that exists for the lifetime of this object.
class TempMap {
 public:
  explicit TempMap(const std::string& text);
  ~TempMap();
  TempMap(const TempMap&) = delete;
  TempMap& operator=(const TempMap&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

// The path of the room's map: the shipped file beside this program, or a file
// written for the room.
class RoomMap {
 public:
  explicit RoomMap(Room room);
  const std::string& path() const { return temp_ ? temp_->path() : shipped_; }

 private:
  std::string shipped_;
  std::unique_ptr<TempMap> temp_;
};

// The program's window object on a headless window of the given inner size,
// after a reset: the room's map loaded, the player at its "X", facing up.
class Scene {
 public:
  Scene(Room room, int width, int height);
  // The surface the program's frames are drawn into, of the scene's size.
  Surface& surface() { return window_.FrameSurface(form_.board.width, form_.board.height); }
  World& world() { return form_.world; }

 private:
  RoomMap map_;
  HeadlessBackend window_;
  MainWindow form_;
};
