#pragma once
// The Windows backend of the toolkit: the program's Win32 window (NativeWindow)
// as the toolkit's Window, and the system's message box and the end of the
// program as its ProgramBackend. No Windows header shows through.
#include <memory>
#include <string>

#include "platform/KeyTimer.h"
#include "platform/Program.h"
#include "platform/Window.h"

class NativeWindow;

class Win32Window : public Window, public ProgramBackend {
 public:
  // Opens the window with the given caption (UTF-8) and inner size at the
  // system's scale. When no window can be made, says why on standard error
  // and in a box, and exits with 1.
  static std::unique_ptr<Win32Window> Open(const std::string& caption, int innerWidth, int innerHeight);
  ~Win32Window() override;

  float WindowInnerWidth() const override;
  float WindowInnerHeight() const override;
  void FocusSurface() override {}
  void PumpEvents() override;
  bool IsKeyDown(int virtualKey) const override;

  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  class Events;
  Win32Window();
  void DeliverEventsAndTick();

  std::unique_ptr<Events> nativeEvents_;
  std::unique_ptr<NativeWindow> native_;
  KeyTimer keyTimer_{KeyTimer::Clock::now()};
};
