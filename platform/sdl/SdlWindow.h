#pragma once
// The SDL2 backend of the toolkit: a real resizable window that shows the
// surface through memory shared with the display server where it can, and
// SDL's modal message box.
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/KeyTimer.h"
#include "platform/sdl/Gamepads.h"
#include "platform/sdl/InputState.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SharedFrames.h"

// How a frame reaches the screen: on X11 a shared image put without waiting for
// the server, on Wayland shared buffers of our own, elsewhere (or where the
// server cannot share memory with us) SDL's window surface; or a streaming
// texture drawn by an SDL renderer, and SDL's window surface alone, kept to
// measure the others against.
enum class Presenter { SharedImage, WindowSurface, StreamingTexture };

class SdlWindow : public Backend {
 public:
  // Opens the window with the given caption and inner size. When no display
  // can be opened, says so on standard error in one line and exits with 1.
  static std::unique_ptr<SdlWindow> Open(const std::string& caption, int innerWidth, int innerHeight,
                                         Presenter presenter = Presenter::SharedImage);
  ~SdlWindow() override;
  // The window's icon from a PNG file; a file that cannot be read leaves the icon as it was.
  void SetIcon(const std::string& pngPath) override;
  // Whether F11 has the window over the whole display now.
  bool FullScreen() const;
  // The way frames reach the screen in fact: a shared image falls back to the
  // window surface where the display cannot take one.
  Presenter Presenting() const {
    return renderer_ ? Presenter::StreamingTexture : sharedFrames_ ? Presenter::SharedImage : Presenter::WindowSurface;
  }

  // The least a present costs on this display: the shared image put as it
  // stands, with nothing drawn or copied into it, and waited for. False where
  // frames do not go through a shared image.
  bool PutFloor();

  float InnerWidth() const override;
  float InnerHeight() const override;
  bool PollEvent(WindowEvent& event) override;
  bool TickDue() override;
  HeldKeys KeysHeld() const override;
  void FocusDrawingArea() override;
  bool Hidden() override;
  void WaitForEvents() override;
  Surface& FrameSurface(float width, float height) override;
  void Present(const ShownView& shown) override;
  void ReleaseSurfaces() override { surface_ = Surface{}; }

  const TextDrawer& Text() const override;
  std::string ProgramDirectory() const override;
  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  SdlWindow() = default;
  // What an event of SDL's means to the program, queued for PollEvent.
  void Translate(const SDL_Event& event);
  void Queue(WindowEvent::Kind kind, std::int16_t code = 0) { pending_.push_back({kind, code}); }
  // Keeps the held keys and pads, and acts on the keys and pad buttons that
  // work the window itself; SdlInput.cpp.
  void TakeInput(const SDL_Event& event);
  void TakeKeyDown(const SDL_Event& event);
  void TakePadPress(PadPress press);
  // The surface draws the next frame where the display reads it, where it can.
  void LendNextFrame();
  void PresentToWindowSurface();
  void PresentThroughTexture();
  void ToggleFullScreen();
  void LeaveFullScreen();
  void Close();

  SdlWindowHandle window_;
  SdlRendererHandle renderer_;
  SdlTextureHandle texture_;
  std::unique_ptr<SharedFrames> sharedFrames_;
  std::unique_ptr<Gamepads> gamepads_;
  InputState input_;
  // Placed over the whole display by F11 where full screen is not granted, and
  // the place it had before.
  bool placedOver_ = false;
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  } windowed_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  KeyTimer keyTimer_{KeyTimer::Clock::now()};
  Surface surface_;
  // Events translated and not yet polled, from next_ on.
  std::vector<WindowEvent> pending_;
  std::size_t next_ = 0;
  bool goneTold_ = false;  // the window's end from outside went out as a Close
};
