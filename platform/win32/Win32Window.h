#pragma once
// The Windows backend: the program's Win32 window (NativeWindow) as the
// program's Backend, with the system's message box and the end of the
// program. No Windows header shows through.
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/KeyTimer.h"

class NativeWindow;

class Win32Window : public Backend {
 public:
  // Opens the window with the given caption (UTF-8) and inner size at the
  // system's scale. When no window can be made, says why on standard error
  // and in a box, and exits with 1.
  static std::unique_ptr<Win32Window> Open(const std::string& caption, int innerWidth, int innerHeight);
  ~Win32Window() override;

  float InnerWidth() const override;
  float InnerHeight() const override;
  bool PollEvent(WindowEvent& event) override;
  bool TickDue() override;
  HeldKeys KeysHeld() const override;
  void FocusDrawingArea() override {}
  bool Hidden() override;
  void WaitForEvents() override;
  Surface& FrameSurface(float width, float height) override;
  void Present(const ShownView& shown) override;
  void ReleaseSurfaces() override { surface_ = Surface{}; }

  const TextDrawer& Text() const override { return BackendText(); }
  std::string ProgramDirectory() const override { return BackendProgramDirectory(); }
  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  class Events;
  Win32Window();
  void Queue(WindowEvent::Kind kind, std::int16_t code = 0) { pending_.push_back({kind, code}); }

  std::unique_ptr<Events> nativeEvents_;
  std::unique_ptr<NativeWindow> native_;
  KeyTimer keyTimer_{KeyTimer::Clock::now()};
  Surface surface_;
  // Events the window saw and not yet polled, from next_ on.
  std::vector<WindowEvent> pending_;
  std::size_t next_ = 0;
};
