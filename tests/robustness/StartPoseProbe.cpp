// start-pose-probe: loads the map the program itself loads at start and prints
// that map's path and where it puts the player.
#include <cstdio>

#include "app/FrmMain.h"
#include "world/MapLoader.h"
#include "world/World.h"

int main() {
  const std::string path = FrmMain::DefaultMapPath();
  LoadMap(path);
  std::printf("%s\n%.17g %.17g\n", path.c_str(), PlayerX, PlayerY);
}
