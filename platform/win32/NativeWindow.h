#pragma once
// The program's Win32 window: a resizable top-level window whose inner area
// shows a surface of 32-bit pixels, one SetDIBitsToDevice a frame, straight
// from the surface's memory. It knows nothing of the program: what it sees
// goes to a NativeEvents, from Pump alone.
#include <windows.h>

#include <bitset>
#include <string>

#include "platform/Surface.h"
#include "platform/win32/Pads.h"

class NativeEvents {
 public:
  virtual ~NativeEvents() = default;
  virtual void InnerSizeChanged() = 0;
  virtual void CharacterTyped(wchar_t code) = 0;  // the codes of WM_CHAR, Enter as 13
  virtual void CloseRequested() = 0;
};

class NativeWindow {
 public:
  // A window of inner size width x height at the system's scale (96 dots per
  // inch is 1), shown at once; nullptr and why when it cannot be made.
  static NativeWindow* Open(const std::wstring& caption, int width, int height, std::string& why);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  HWND handle() const { return window_; }
  void SetEvents(NativeEvents* events) { events_ = events; }
  // The inner area in device pixels.
  int InnerWidth() const;
  int InnerHeight() const;

  // Puts the surface's pixels into the inner area, its top-left corner at the
  // area's; nothing of it is copied first.
  void Present(const Surface& surface);
  // Delivers every message waiting, without waiting for any.
  void Pump();
  // Sleeps until a message comes or the milliseconds have passed.
  void Wait(int milliseconds);
  // Minimised or not shown, or wholly covered by other windows.
  bool Hidden() const;
  // Held as the arrow's virtual key (VK_LEFT to VK_DOWN) or the key in W, A,
  // S or D's place, or on a controller; nothing is held while the window does
  // not have the focus.
  bool IsArrowDown(int virtualKey) const;
  // Reads the controllers; a button press acts as its key.
  void PollPads();
  void ToggleFullScreen();
  bool FullScreen() const { return fullScreen_; }

 private:
  NativeWindow() : pads_(SystemPadState()) {}
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool TakeKey(WPARAM key, LPARAM flags);
  void LeaveFullScreen();

  HWND window_ = nullptr;
  HDC dc_ = nullptr;  // the class's own, kept for the window's life
  NativeEvents* events_ = nullptr;
  Pads pads_;
  bool focused_ = false;
  std::bitset<256> keysDown_;  // by virtual key, as this window saw them go down and up
  bool fullScreen_ = false;
  static constexpr ULONGLONG kToggleEcho = 200;  // milliseconds
  ULONGLONG lastToggle_ = 0;
  WINDOWPLACEMENT windowed_{.length = sizeof(WINDOWPLACEMENT), .flags = 0, .showCmd = 0, .ptMinPosition = {},
                            .ptMaxPosition = {}, .rcNormalPosition = {}};
  LONG_PTR windowedStyle_ = 0;
  struct {
    BITMAPINFOHEADER header;
    DWORD masks[3];  // red, green, blue, for a surface not in BI_RGB's order
  } dib_{};
};
