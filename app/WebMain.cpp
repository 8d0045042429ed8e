// The program in a browser page: the page names the map it wrote into the
// program's file system, and the canvas is the window.
#include "app/FrmMain.h"
#include "platform/web/WebWindow.h"
#include "world/World.h"

namespace {
FrmMain* running = nullptr;
}  // namespace

// For the page's script, which reads where the player stands.
extern "C" {
double RaycasterPlayerX() { return PlayerX; }
double RaycasterPlayerY() { return PlayerY; }
double RaycasterPlayerAngle() { return PlayerAngle; }
int RaycasterView3D() { return running && running->View3D ? 1 : 0; }
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  WebWindow window;
  FrmMain form(window, argv[1], true);
  running = &form;
  window.Show();  // the frame loop, which never returns
}
