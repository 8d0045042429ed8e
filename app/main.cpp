// The program, on whichever backend the build was made with: the command
// line, then the window and its frame loop, which never returns.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/MainWindow.h"
#include "platform/Backend.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(ProgramArguments(argc, argv));
  switch (line.action) {
    case CommandLine::Action::Help: std::fputs(ProgramHelp().c_str(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(ProgramVersion().c_str(), stdout); return 0;
    case CommandLine::Action::Wrong:
      std::fprintf(stderr, "raycaster: %s\n%s", line.error.c_str(), kProgramUsage);
      return 2;
    case CommandLine::Action::Run: break;
  }
  // Made once and never destroyed: in a page the loop's turns run after main
  // has given the browser back its thread.
  Backend& backend = *OpenBackend({"Tolvar's  raycaster", 503, 380}).release();
  backend.SetIcon(DataDirectory(backend.ProgramDirectory()) + "/raycaster.png");
  // Only a map the user asked for must exist.
  const std::string mapPath = line.mapPath ? *line.mapPath : MainWindow::DefaultMapPath(backend.ProgramDirectory());
  auto* form = new MainWindow(backend, mapPath, line.mapPath.has_value());
  form->Run();
}
