#include "platform/win32/NativeWindow.h"

#include <algorithm>

#include "platform/Keys.h"

namespace {

constexpr const wchar_t* kClassName = L"TolvarRaycaster";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
// Where W, A, S and D sit on a keyboard, in the arrows' order: left, up, right, down.
constexpr UINT kLetterScanCodes[4] = {0x1E, 0x11, 0x20, 0x1F};

// The surface's colour order as GDI takes it: BI_RGB where it is GDI's own
// (blue in the low byte), its three masks otherwise.
void DescribeSurfaceColours(BITMAPINFOHEADER& header, DWORD masks[3]) {
  masks[0] = MakeColour(255, 0, 0) & ~kOpaque;
  masks[1] = MakeColour(0, 255, 0) & ~kOpaque;
  masks[2] = MakeColour(0, 0, 255) & ~kOpaque;
  const bool gdiOrder = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
  header.biCompression = gdiOrder ? BI_RGB : BI_BITFIELDS;
}

// The window's size for an inner area of width x height device pixels at this dpi.
SIZE OuterSize(int width, int height, UINT dpi) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectExForDpi(&rect, kStyle, FALSE, 0, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

NativeWindow* NativeWindow::Open(const std::wstring& caption, int width, int height, std::string& why) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXW);
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass)) {
    why = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  auto* self = new NativeWindow;
  // The size at the primary monitor's scale; WM_DPICHANGED follows the window elsewhere.
  const UINT dpi = GetDpiForSystem();
  const SIZE outer = OuterSize(MulDiv(width, dpi, 96), MulDiv(height, dpi, 96), dpi);
  self->window_ = CreateWindowExW(0, kClassName, caption.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx,
                                  outer.cy, nullptr, nullptr, instance, self);
  if (!self->window_) {
    why = "cannot make the window (error " + std::to_string(GetLastError()) + ")";
    delete self;
    return nullptr;
  }
  self->dc_ = GetDC(self->window_);
  self->dib_.header.biSize = sizeof(BITMAPINFOHEADER);
  self->dib_.header.biPlanes = 1;
  self->dib_.header.biBitCount = 32;
  DescribeSurfaceColours(self->dib_.header, self->dib_.masks);
  ShowWindow(self->window_, SW_SHOWNORMAL);
  SetForegroundWindow(self->window_);
  return self;
}

NativeWindow::~NativeWindow() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

int NativeWindow::InnerWidth() const {
  RECT rect{};
  GetClientRect(window_, &rect);
  return rect.right;
}

int NativeWindow::InnerHeight() const {
  RECT rect{};
  GetClientRect(window_, &rect);
  return rect.bottom;
}

void NativeWindow::Present(const Surface& surface) {
  if (surface.width <= 0 || surface.height <= 0) return;
  dib_.header.biWidth = surface.width;
  dib_.header.biHeight = -surface.height;  // top row first, as the surface holds them
  SetDIBitsToDevice(dc_, 0, 0, surface.width, surface.height, 0, 0, 0, surface.height, surface.pixels.data(),
                    reinterpret_cast<const BITMAPINFO*>(&dib_), DIB_RGB_COLORS);
}

void NativeWindow::Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void NativeWindow::Wait(int milliseconds) {
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::max(milliseconds, 0)), QS_ALLINPUT,
                              MWMO_INPUTAVAILABLE);
}

bool NativeWindow::Hidden() const {
  if (!IsWindowVisible(window_) || IsIconic(window_)) return true;
  RECT visible{};
  return GetClipBox(dc_, &visible) == NULLREGION;
}

bool NativeWindow::IsArrowDown(int virtualKey) const {
  if (!focused_ || virtualKey < VK_LEFT || virtualKey > VK_DOWN) return false;
  const int direction = virtualKey - VK_LEFT;
  if (GetKeyState(virtualKey) < 0) return true;
  const UINT letter = MapVirtualKeyW(kLetterScanCodes[direction], MAPVK_VSC_TO_VK);
  if (letter != 0 && GetKeyState(static_cast<int>(letter)) < 0) return true;
  return pads_.IsDown(direction);
}

void NativeWindow::PollPads() {
  if (!focused_) return;
  for (PadPress press : pads_.Poll()) {
    if (press == PadPress::FullScreen) ToggleFullScreen();
    else if (events_) events_->CharacterTyped(press == PadPress::Space ? L' ' : L'\r');
  }
}

// Borderless over the whole of the monitor the window is on, and back to the
// place and size it had; the inner size's change reaches the program as any other.
void NativeWindow::ToggleFullScreen() {
  if (fullScreen_) {
    LeaveFullScreen();
    return;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(MONITORINFO);
  if (!GetWindowPlacement(window_, &windowed_) ||
      !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor))
    return;
  windowedStyle_ = GetWindowLongPtrW(window_, GWL_STYLE);
  SetWindowLongPtrW(window_, GWL_STYLE, (windowedStyle_ & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
  const RECT& r = monitor.rcMonitor;
  SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  fullScreen_ = true;
}

void NativeWindow::LeaveFullScreen() {
  if (!fullScreen_) return;
  fullScreen_ = false;
  SetWindowLongPtrW(window_, GWL_STYLE, windowedStyle_);
  SetWindowPlacement(window_, &windowed_);
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

LRESULT CALLBACK NativeWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// The keys that work the window itself; true when the key was one.
bool NativeWindow::TakeKey(WPARAM key, LPARAM flags) {
  // Wine may send a key down again as it takes the focus, without the repeat flag.
  const bool repeat = (flags & (1 << 30)) != 0 || keysDown_[key & 0xFF];
  keysDown_[key & 0xFF] = true;
  const bool alt = (flags & (1 << 29)) != 0;
  const bool ctrlOnly = GetKeyState(VK_CONTROL) < 0 && !alt && GetKeyState(VK_LWIN) >= 0 && GetKeyState(VK_RWIN) >= 0;
  if ((key == VK_F11 && !alt) || (key == VK_RETURN && alt)) {
    // Wine, resyncing the keyboard after the window changed size, can hand
    // the key in again a moment later: a toggle that soon after the last is that echo.
    const ULONGLONG now = GetTickCount64();
    if (!repeat && now - lastToggle_ >= kToggleEcho) {
      lastToggle_ = now;
      ToggleFullScreen();
    }
    return true;
  }
  if (key == VK_ESCAPE) {
    LeaveFullScreen();
    return false;  // Escape still types its character
  }
  if (ctrlOnly && (key == 'Q' || key == 'W')) {
    if (!repeat && events_) events_->CloseRequested();
    return true;
  }
  return false;
}

LRESULT NativeWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED && events_) events_->InnerSizeChanged();
      return 0;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETFOCUS:
      focused_ = true;
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      keysDown_.reset();
      pads_.LetGo();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (TakeKey(wParam, lParam)) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      keysDown_[wParam & 0xFF] = false;
      break;
    case WM_SYSCOMMAND:
      // Alt alone would open the window menu, which this window has none of,
      // and hold the frames until another key; Alt+Space still opens it.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_SYSCHAR:
      if (wParam == VK_RETURN) return 0;  // Alt+Enter, taken above; no beep
      break;
    case WM_CHAR: {
      // Control characters made by Ctrl with a letter are shortcuts, not typing.
      const wchar_t code = static_cast<wchar_t>(wParam);
      const bool typed = code >= kSpaceKey || code == kBackspaceKey || code == kTabKey || code == kEnterKey ||
                         code == kEscapeKey;
      if (typed && events_) events_->CharacterTyped(code);
      return 0;
    }
    case WM_CLOSE:
      if (events_) events_->CloseRequested();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the next frame covers the whole area
    case WM_PAINT:
      ValidateRect(window_, nullptr);  // the frame loop draws continuously
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}
