// window-frame TITLE: where the top-level window of that title has its inner
// area, for the window tests that drive the program under wine from Linux.
// Without a window manager wine draws the frame into the window's X window,
// and how wide it is varies with wine's version. Prints the frame's left,
// top, right and bottom widths and the whole window's width and height, in
// pixels; status 1 when there is no such window.
#include <windows.h>

#include <cstdio>

int main() {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 2) {
    std::fputs("usage: window-frame TITLE\n", stderr);
    return 2;
  }
  const HWND window = FindWindowW(nullptr, args[1]);
  RECT outer{}, inner{};
  POINT origin{0, 0};
  if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &inner) || !ClientToScreen(window, &origin))
    return 1;
  std::printf("%ld %ld %ld %ld %ld %ld\n", origin.x - outer.left, origin.y - outer.top,
              outer.right - origin.x - inner.right, outer.bottom - origin.y - inner.bottom, outer.right - outer.left,
              outer.bottom - outer.top);
  return 0;
}
