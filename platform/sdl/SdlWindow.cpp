#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/BoxSignals.h"
#include "platform/sdl/ErrorBox.h"
#include "platform/sdl/EventWait.h"
#include "platform/sdl/FontText.h"
#include "platform/sdl/FullScreen.h"
#include "platform/sdl/ProgramFolder.h"
#include "platform/sdl/WaylandBuffers.h"
#include "platform/sdl/X11SharedImage.h"
#include "platform/sdl/X11WindowGone.h"

namespace {

constexpr const char* kDesktopEntryId = "org.tolvar.raycaster";

[[noreturn]] void NoWindow(const char* why) {
  std::fprintf(stderr, "raycaster: cannot open a window: %s\n", why);
  std::exit(1);
}

// What the environment named, for a line that says what was tried.
std::string DisplaysTried() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  std::string tried;
  if (wayland) tried += std::string("WAYLAND_DISPLAY=") + wayland;
  if (x11) tried += (tried.empty() ? "DISPLAY=" : ", DISPLAY=") + std::string(x11);
  else if (wayland) tried += "; DISPLAY is not set";
  return tried.empty() ? "" : " (" + tried + ")";
}

// With no display SDL may settle on a driver that shows nothing; only a user
// who asks for one by name gets it.
bool ShowsNothing(const char* driver) {
  const bool asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
  return !asked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Typed text in UTF-8 as the 16-bit character codes a KeyPress carries.
template <typename Deliver>
void ForEachCodeUnit(const char* text, Deliver deliver) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    std::uint32_t code = *p++;
    int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (more) code &= 0x3F >> more;
    for (; more > 0 && (*p & 0xC0) == 0x80; --more) code = (code << 6) | (*p++ & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      deliver(static_cast<std::int16_t>(0xD800 + (code >> 10)));
      deliver(static_cast<std::int16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      deliver(static_cast<std::int16_t>(code));
    }
  }
}

// Keys that type no text but still give a character code.
int KeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kEnterKey;
    case SDLK_ESCAPE: return kEscapeKey;
    case SDLK_BACKSPACE: return kBackspaceKey;
    case SDLK_TAB: return kTabKey;
    default: return -1;
  }
}

// Docks match a window to its menu entry by the X11 class or the Wayland app
// id. SDL 2.26 reads both names from the environment only, not as hints; a
// value the user set there stays.
void NameTheDesktopEntry() {
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopEntryId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopEntryId, 0);
}

// Without a GPU, SDL's accelerated window surface rasterises on the processor
// with many threads; on X11 the plain one is a shared-memory image. Wayland has
// no plain one: there the hint would leave the window without any surface, and
// a toplevel that never commits a buffer never shows. At default priority, so
// that SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
void PreferThePlainWindowSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& caption, int innerWidth, int innerHeight,
                                           Presenter presenter) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  NameTheDesktopEntry();
  if (!std::getenv("SDL_VIDEODRIVER")) {
    // Try only the display the environment names, so that a failure is one clear line.
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr, x11 = std::getenv("DISPLAY") != nullptr;
    if (!wayland && !x11) NoWindow("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (!wayland || !x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland" : "x11");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) NoWindow((SDL_GetError() + DisplaysTried()).c_str());
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) NoWindow(("no display" + DisplaysTried()).c_str());
  PreferThePlainWindowSurface();
  std::unique_ptr<SdlWindow> self(new SdlWindow);
  self->window_.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       innerWidth, innerHeight,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!self->window_) NoWindow(SDL_GetError());
  WatchForX11WindowGone(self->window_.get());
  if (presenter == Presenter::StreamingTexture) {
    self->renderer_.reset(SDL_CreateRenderer(self->window_.get(), -1, 0));
    if (!self->renderer_) NoWindow(SDL_GetError());
  }
  if (presenter == Presenter::SharedImage) {
    self->sharedFrames_ = X11SharedImage::For(self->window_.get());
    if (!self->sharedFrames_) self->sharedFrames_ = WaylandBuffers::For(self->window_.get());
  }
  self->gamepads_ = std::make_unique<Gamepads>();
  self->pending_.reserve(64);
  SDL_StartTextInput();
  InstallProgramBackend(self.get());
  return self;
}

SdlWindow::~SdlWindow() {
  InstallProgramBackend(nullptr);
  Close();
}

void SdlWindow::Close() {
  gamepads_.reset();
  sharedFrames_.reset();
  texture_.reset();
  renderer_.reset();
  window_.reset();
  // Only this window's hold on the display: a benchmark keeps its connection
  // open from one window to the next.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In the display's own pixels: on a scaled Wayland output the surface has as
// many as the screen shows, so frames stay sharp.
float SdlWindow::InnerWidth() const {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
  return static_cast<float>(width);
}

float SdlWindow::InnerHeight() const {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
  return static_cast<float>(height);
}

void SdlWindow::FocusDrawingArea() { SDL_StartTextInput(); }

bool SdlWindow::PollEvent(WindowEvent& event) {
  if (next_ == pending_.size()) {
    pending_.clear();
    next_ = 0;
  }
  for (SDL_Event sdlEvent; next_ == pending_.size() && SDL_PollEvent(&sdlEvent);) Translate(sdlEvent);
  // A window destroyed from outside ends the program as closing it does. It
  // stays gone, so the Close goes out once, as any event does, and a loop of
  // polls still ends.
  if (next_ == pending_.size() && !goneTold_ && X11WindowGone(nullptr)) {
    goneTold_ = true;
    Queue(WindowEvent::Kind::Close);
  }
  if (next_ == pending_.size()) return false;
  event = pending_[next_++];
  return true;
}

bool SdlWindow::TickDue() { return keyTimer_.TakeTick(KeyTimer::Clock::now()); }

// Minimised or unmapped as SDL sees it, wholly covered as the X server reports
// to the shared image's connection, or on Wayland not yet shown by the compositor.
bool SdlWindow::Hidden() {
  if (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return true;
  return sharedFrames_ && !sharedFrames_->ReadyForFrame();
}

void SdlWindow::WaitForEvents() {
  const int milliseconds = keyTimer_.MillisecondsToTick(KeyTimer::Clock::now());
  if (!sharedFrames_ || !sharedFrames_->Wait(milliseconds)) ::WaitForEvents(window_.get(), milliseconds);
}

Surface& SdlWindow::FrameSurface(float width, float height) {
  SetSurfaceSize(surface_, width, height);
  LendNextFrame();
  return surface_;
}

void SdlWindow::Translate(const SDL_Event& event) {
  X11WindowGone(&event);
  TakeInput(event);
  switch (event.type) {
    case SDL_QUIT: Queue(WindowEvent::Kind::Close); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Queue(WindowEvent::Kind::Resize);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) Queue(WindowEvent::Kind::Close);
      break;
    case SDL_KEYDOWN:
      if (const int code = KeyCode(event.key.keysym.sym); code >= 0)
        Queue(WindowEvent::Kind::KeyPress, static_cast<std::int16_t>(code));
      break;
    case SDL_TEXTINPUT:
      ForEachCodeUnit(event.text.text, [&](std::int16_t code) { Queue(WindowEvent::Kind::KeyPress, code); });
      break;
    default:
      break;
  }
}

const TextDrawer& SdlWindow::Text() const { return SystemFontText(); }

// SDL's own answer, which resolves the links to the program's file.
std::string SdlWindow::ProgramDirectory() const { return SdlProgramDirectory(); }

// The surface follows through the Resize of the size change this makes. Where
// nobody grants full screen, the window is placed over the whole display.
void SdlWindow::ToggleFullScreen() {
  if (placedOver_) {
    SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
    placedOver_ = false;
  } else if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(window_.get(), 0);
  } else if (FullScreenGranted(window_.get())) {
    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (SDL_Rect display{}; SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_.get()), 0), &display) == 0) {
    SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.get(), &windowed_.width, &windowed_.height);
    SDL_SetWindowPosition(window_.get(), display.x, display.y);
    SDL_SetWindowSize(window_.get(), display.w, display.h);
    placedOver_ = true;
  }
}

void SdlWindow::ShowErrorBox(const std::string& message, const std::string& title) {
  const std::string shown = MessageForBox(message);
  const BoxSignals ending;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), shown.c_str(), window_.get()) == 0) return;
  // The system box needs what a desktop may lack (X core fonts, a dialog
  // program under Wayland); the program's own needs only its window and font.
  const std::string systemWhy = SDL_GetError();
  std::string ownWhy;
  if (ShowOwnErrorBox(shown, title, window_.get(), ownWhy)) return;
  std::fprintf(stderr, "raycaster: cannot show the error box (system box: %s; own box: %s)\n", systemWhy.c_str(),
               ownWhy.c_str());
}

void SdlWindow::EndProgram(int status) {
  // A window destroyed from outside takes no more requests, not even its own
  // closing, whose errors SDL's end would no longer leave to us.
  if (!X11WindowGone()) {
    Close();
    SDL_Quit();
  }
  std::fflush(nullptr);
  std::exit(status);
}
