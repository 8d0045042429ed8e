#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/FrmMain.h"
#include "platform/sdl/SdlWindow.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine({argv + 1, argv + argc});
  switch (line.action) {
    case CommandLine::Action::Help: std::fputs(ProgramHelp().c_str(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(ProgramVersion().c_str(), stdout); return 0;
    case CommandLine::Action::Wrong:
      std::fprintf(stderr, "raycaster: %s\n%s", line.error.c_str(), kProgramUsage);
      return 2;
    case CommandLine::Action::Run: break;
  }
#ifdef __GLIBC__
  // A surface that shrinks gives its pixels back, and they should reach the
  // system: with a fixed threshold every large buffer keeps a mapping of its
  // own, where glibc would raise the threshold after the first such free and
  // leave later buffers in a heap that a resize back down cannot trim.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  auto window = SdlWindow::Open("Tolvar's  raycaster", 503, 380);
  window->SetIcon(DataDirectory() + "/raycaster.png");
  // Only a map the user asked for must exist.
  FrmMain form(*window, line.mapPath.value_or(FrmMain::DefaultMapPath()), line.mapPath.has_value());
  window->Show();
}
