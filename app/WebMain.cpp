// The program in a browser page: the page names the map it wrote into the
// program's file system, and the canvas is the window.
#include "app/FrmMain.h"
#include "platform/web/WebWindow.h"

namespace {
FrmMain* running = nullptr;
}  // namespace

// For the page's script, which reads where the player stands.
extern "C" {
double RaycasterPlayerX() { return running ? running->world.player.x : 0; }
double RaycasterPlayerY() { return running ? running->world.player.y : 0; }
double RaycasterPlayerAngle() { return running ? running->world.player.angle : 0; }
int RaycasterView3D() { return running && running->View3D ? 1 : 0; }
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  WebWindow window;
  FrmMain form(window, argv[1], true);
  running = &form;
  window.Show();  // the frame loop, which never returns
}
