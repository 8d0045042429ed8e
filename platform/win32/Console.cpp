/*
 * Sends stdout and stderr to the parent's console, each only where it has no usable handle.
 */
#include "platform/win32/Console.h"

#include <windows.h>

#include <cstdio>

namespace {

bool Usable(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseTheStartingConsole() {
  const bool out = Usable(STD_OUTPUT_HANDLE), error = Usable(STD_ERROR_HANDLE);
  if (out && error) return;
  // This fails where the parent has no console; the streams then stay as they are.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!error) std::freopen("CONOUT$", "w", stderr);
}
