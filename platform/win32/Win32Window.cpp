#include "platform/win32/Win32Window.h"

// The toolkit's key codes are the same numbers as Windows' macros, which come after.
#include "platform/win32/NativeWindow.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Wide.h"

// What the window sees, as the toolkit's events.
class Win32Window::Events : public NativeEvents {
 public:
  explicit Events(Win32Window& owner) : owner_(owner) {}
  void InnerSizeChanged() override {
    if (owner_.events_) owner_.events_->Resize();
  }
  void CharacterTyped(wchar_t code) override {
    std::int16_t typed = static_cast<std::int16_t>(code);
    if (owner_.events_) owner_.events_->KeyPress(typed);
  }
  void CloseRequested() override {
    bool cancel = false;
    if (owner_.events_) owner_.events_->Unload(cancel);
  }

 private:
  Win32Window& owner_;
};

Win32Window::Win32Window() : nativeEvents_(std::make_unique<Events>(*this)) {}

std::unique_ptr<Win32Window> Win32Window::Open(const std::string& caption, int innerWidth, int innerHeight) {
  std::unique_ptr<Win32Window> self(new Win32Window);
  std::string why;
  self->native_.reset(NativeWindow::Open(Utf16(caption), innerWidth, innerHeight, why));
  if (!self->native_) {
    std::fprintf(stderr, "raycaster: %s\n", why.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, Utf16("raycaster: " + why).c_str(), L"raycaster", MB_OK | MB_ICONERROR);
    std::exit(1);
  }
  self->native_->SetEvents(self->nativeEvents_.get());
  InstallProgramBackend(self.get());
  return self;
}

Win32Window::~Win32Window() { InstallProgramBackend(nullptr); }

float Win32Window::WindowInnerWidth() const { return static_cast<float>(native_->InnerWidth()); }
float Win32Window::WindowInnerHeight() const { return static_cast<float>(native_->InnerHeight()); }
bool Win32Window::IsKeyDown(int virtualKey) const { return native_->IsArrowDown(virtualKey); }

void Win32Window::PumpEvents() {
  native_->Present(*surface_);
  DeliverEventsAndTick();
  // Nothing drawn now could be seen: sleep until the next message or tick,
  // and return once the window shows, so that the frame drawn next is the state then.
  while (native_->Hidden()) {
    native_->Wait(keyTimer_.MillisecondsToTick(KeyTimer::Clock::now()));
    DeliverEventsAndTick();
  }
}

void Win32Window::DeliverEventsAndTick() {
  native_->Pump();
  if (!keyTimer_.TakeTick(KeyTimer::Clock::now())) return;
  native_->PollPads();
  events_->Timer();
}

void Win32Window::ShowErrorBox(const std::string& message, const std::string& title) {
  MessageBoxW(native_->handle(), Utf16(MessageForBox(message)).c_str(), Utf16(title).c_str(), MB_OK | MB_ICONERROR);
}

void Win32Window::EndProgram(int status) {
  native_.reset();
  std::fflush(nullptr);
  std::exit(status);
}
