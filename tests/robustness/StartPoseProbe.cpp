// start-pose-probe: loads the map the program itself loads at start and prints
// that map's path and where it puts the player, or the load's error.
#include <cstdio>

#include "app/MainWindow.h"
#include "platform/Backend.h"
#include "world/MapLoader.h"
#include "world/World.h"

int main() {
  const std::string path = MainWindow::DefaultMapPath(BackendProgramDirectory());
  World world;
  MapLoad load = LoadMap(path);
  if (!load.Completed()) {
    std::fprintf(stderr, "%s\n", load.error.c_str());
    return 1;
  }
  EnterMap(world, std::move(load));
  std::printf("%s\n%.17g %.17g\n", path.c_str(), world.player.x, world.player.y);
}
