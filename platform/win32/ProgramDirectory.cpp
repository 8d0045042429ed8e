// The folder of the running .exe, whatever the working directory, in UTF-8.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Backend.h"
#include "platform/win32/Wide.h"

std::string BackendProgramDirectory() {
  // A path may be longer than MAX_PATH; the call says so by filling the buffer.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      std::fprintf(stderr, "raycaster: cannot find the program's own directory (error %lu)\n", GetLastError());
      std::fflush(stderr);
      std::exit(1);
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return Utf8(std::filesystem::path(path).parent_path().native());
}
