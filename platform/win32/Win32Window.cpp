/*
 * Joins the native window to the program's polling loop. NativeWindow reports what it sees to
 * Events during Pump, Events queues it in pending_, and PollEvent hands it out one event a call.
 * Drawing goes the other way: FrameSurface sizes and lends surface_, the caller draws into it, and
 * Present shows it. Open must succeed before any of this, since nearly every method goes through
 * native_.
 */
#include "platform/win32/Win32Window.h"

#include "platform/win32/NativeWindow.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Wide.h"

// What the window sees, queued as the program's events.
class Win32Window::Events : public NativeEvents {
 public:
  explicit Events(Win32Window& owner) : owner_(owner) {}
  void InnerSizeChanged() override { owner_.Queue(WindowEvent::Kind::Resize); }
  void CharacterTyped(wchar_t code) override {
    // The code is narrowed to 16 signed bits, so 0xFF21 is queued as -223.
    owner_.Queue(WindowEvent::Kind::KeyPress, static_cast<std::int16_t>(code));
  }
  void CloseRequested() override { owner_.Queue(WindowEvent::Kind::Close); }

 private:
  Win32Window& owner_;
};

Win32Window::Win32Window() : nativeEvents_(std::make_unique<Events>(*this)) { pending_.reserve(64); }

std::unique_ptr<Win32Window> Win32Window::Open(const std::string& caption, int innerWidth, int innerHeight) {
  // The constructor is private, so std::make_unique could not call it.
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

// Members are destroyed after this body in reverse order of declaration, so native_ goes before
// the nativeEvents_ it points to.
Win32Window::~Win32Window() { InstallProgramBackend(nullptr); }

float Win32Window::InnerWidth() const { return static_cast<float>(native_->InnerWidth()); }
float Win32Window::InnerHeight() const { return static_cast<float>(native_->InnerHeight()); }

HeldKeys Win32Window::KeysHeld() const {
  HeldKeys held;
  for (int arrow : {kArrowLeft, kArrowUp, kArrowRight, kArrowDown})
    if (native_->IsArrowDown(arrow)) held.Hold(arrow);
  return held;
}

bool Win32Window::PollEvent(WindowEvent& event) {
  // The queue is refilled only once it is used up, so clearing it loses nothing. If one Pump
  // brings three events, three calls return them and the fourth pumps again.
  if (next_ == pending_.size()) {
    pending_.clear();
    next_ = 0;
    native_->Pump();
  }
  if (next_ == pending_.size()) return false;
  event = pending_[next_++];
  return true;
}

// The controllers are read with each tick; a button press is a key of the next turn.
bool Win32Window::TickDue() {
  if (!keyTimer_.TakeTick(KeyTimer::Clock::now())) return false;
  native_->PollPads();
  return true;
}

bool Win32Window::Hidden() { return native_->Hidden(); }

// Controllers are polled and send no message, so the sleep is limited by the key timer.
void Win32Window::WaitForEvents() { native_->Wait(keyTimer_.MillisecondsToTick(KeyTimer::Clock::now())); }

Surface& Win32Window::FrameSurface(float width, float height) {
  SetSurfaceSize(surface_, width, height);
  return surface_;
}

// The view is not needed, as its pixels are already in surface_.
void Win32Window::Present(const ShownView&) { native_->Present(surface_); }

void Win32Window::ShowErrorBox(const std::string& message, const std::string& title) {
  MessageBoxW(native_ ? native_->handle() : nullptr, Utf16(MessageForBox(message)).c_str(), Utf16(title).c_str(),
              MB_OK | MB_ICONERROR);
}

void Win32Window::EndProgram(int status) {
  // std::exit does not unwind the stack, so the window is destroyed by hand first. native_ is null
  // from here on.
  native_.reset();
  std::fflush(nullptr);
  std::exit(status);
}
