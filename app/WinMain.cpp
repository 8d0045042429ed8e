// The program on Windows: the arguments come as UTF-16 and are taken as UTF-8,
// as every path in the program is; a help asked for from a console goes there.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrmMain.h"
#include "platform/win32/Console.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Win32Window.h"

int wmain(int argc, wchar_t** argv) {
  UseTheStartingConsole();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
  const CommandLine line = ParseCommandLine(args);
  switch (line.action) {
    case CommandLine::Action::Help: std::fputs(ProgramHelp().c_str(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(ProgramVersion().c_str(), stdout); return 0;
    case CommandLine::Action::Wrong:
      std::fprintf(stderr, "raycaster: %s\n%s", line.error.c_str(), kProgramUsage);
      return 2;
    case CommandLine::Action::Run: break;
  }
  auto window = Win32Window::Open("Tolvar's  raycaster", 503, 380);
  // Only a map the user asked for must exist.
  FrmMain form(*window, line.mapPath.value_or(FrmMain::DefaultMapPath()), line.mapPath.has_value());
  window->Show();
}
