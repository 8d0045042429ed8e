// The backend of a Windows build: the program's Win32 window, its arguments
// as UTF-8, and the page's glyph table as its text.
#include <windows.h>
#include <shellapi.h>

#include "platform/web/GlyphText.h"
#include "platform/win32/Console.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Win32Window.h"

// Windows gives main its arguments in the system's code page; the program's
// paths are UTF-8, so they are read again from the UTF-16 command line.
std::vector<std::string> ProgramArguments(int, char**) {
  UseTheStartingConsole();
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return args;
}

std::unique_ptr<Backend> OpenBackend(const WindowOptions& options) {
  return Win32Window::Open(options.caption, options.innerWidth, options.innerHeight);
}

const TextDrawer& BackendText() { return ReadoutText(); }
