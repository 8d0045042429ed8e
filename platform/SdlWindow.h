#pragma once
// The SDL2 backend of the toolkit: a real resizable window that shows the
// surface by copying it into SDL's window surface (the software frame buffer),
// and SDL's modal message box.
#include <chrono>
#include <memory>
#include <string>

#include "platform/Program.h"
#include "platform/Window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// How a frame reaches the screen: the window surface, or a streaming texture
// drawn by an SDL renderer (kept to measure the window surface against).
enum class Presenter { WindowSurface, StreamingTexture };

class SdlWindow : public Window, public ProgramBackend {
 public:
  // Opens the window with the given caption and inner size. When no display
  // can be opened, says so on standard error in one line and exits with 1.
  static std::unique_ptr<SdlWindow> Open(const std::string& caption, int innerWidth, int innerHeight,
                                         Presenter presenter = Presenter::WindowSurface);
  ~SdlWindow() override;

  float WindowInnerWidth() const override;
  float WindowInnerHeight() const override;
  void FocusSurface() override;
  void PumpEvents() override;
  bool IsKeyDown(int virtualKey) const override;

  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  SdlWindow() = default;
  void DeliverEvents();
  void Present();
  void PresentToWindowSurface();
  void PresentThroughTexture();
  void ToggleFullScreen();
  void Close();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Placed over the whole display by F11 where full screen is not granted, and
  // the place it had before.
  bool placedOver_ = false;
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  } windowed_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::chrono::steady_clock::time_point lastTick_ = std::chrono::steady_clock::now();
};
