#include "app/FrmMain.h"
#include "platform/SdlWindow.h"

int main() {
  auto window = SdlWindow::Open("Tolvar's  raycaster", 503, 380);
  FrmMain form(*window, FrmMain::DefaultMapPath());
  window->Show();
}
