#include "platform/sdl/ErrorBox.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <utility>

#include "platform/sdl/ErrorBoxLayout.h"
#include "platform/sdl/FontText.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WaylandBuffers.h"

namespace {

bool DismissKey(const SDL_KeyboardEvent& key) {
  // A key held since before the box showed repeats into it; only a fresh press counts.
  if (key.repeat) return false;
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
    case SDLK_ESCAPE: return true;
    default: return false;
  }
}

// Over the middle of the owner, or of the screen without one.
void PlaceOver(SDL_Window* box, SDL_Window* owner, const ErrorBoxLayout& layout) {
  if (!owner) return;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(owner, &x, &y);
  SDL_GetWindowSize(owner, &width, &height);
  SDL_SetWindowPosition(box, x + (width - layout.width) / 2, y + (height - layout.height) / 2);
}

class BoxWindow {
 public:
  BoxWindow(const ErrorBoxLayout& layout, SdlWindowHandle window) : layout_(layout), window_(std::move(window)) {
    SetSurfaceHeight(picture_, static_cast<float>(layout.height));
    SetSurfaceWidth(picture_, static_cast<float>(layout.width));
  }

  bool OwnBuffers() const { return buffers_ != nullptr; }

  // Runs until the box is dismissed; false when its picture cannot be shown.
  // It polls rather than waits: a waiting SDL wakes itself with a message to
  // the box on a second X connection, and the box, destroyed right after the
  // key that ended the wait, may be gone before the server reads that message;
  // Xlib ends the program on the error.
  bool Run(std::string& why) {
    if (!Present(why)) return false;
    for (;;) {
      SDL_Event event;
      while (SDL_PollEvent(&event))
        if (Dismisses(event, why)) return true;
      SDL_Delay(20);
    }
  }

 private:
  bool Dismisses(const SDL_Event& event, std::string& why) {
    const Uint32 id = SDL_GetWindowID(window_.get());
    if (event.type == SDL_QUIT) return true;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == id) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Present(why);
    } else if (event.type == SDL_KEYDOWN && event.key.windowID == id) {
      return DismissKey(event.key);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID == id &&
               event.button.button == SDL_BUTTON_LEFT) {
      SetPressed(layout_.ok.Contains(event.button.x, event.button.y), why);
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.windowID == id &&
               event.button.button == SDL_BUTTON_LEFT) {
      // Like any button: a press that began on OK and ends on it.
      if (pressed_ && layout_.ok.Contains(event.button.x, event.button.y)) return true;
      SetPressed(false, why);
    }
    return false;
  }

  void SetPressed(bool pressed, std::string& why) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Present(why);
  }

  bool Present(std::string& why) {
    DrawErrorBox(picture_, layout_, pressed_);
    if (buffers_) {
      if (buffers_->Put(picture_, picture_.width, picture_.height)) return true;
      why = "cannot make a Wayland buffer for the box";
      return false;
    }
    SDL_Surface* shown = SDL_GetWindowSurface(window_.get());
    const SdlSurfaceHandle drawn(SDL_CreateRGBSurfaceWithFormatFrom(picture_.pixels.data(), picture_.width,
                                                                    picture_.height, 32,
                                                                    picture_.width * static_cast<int>(sizeof(Colour)),
                                                                    SDL_PIXELFORMAT_XRGB8888));
    if (!shown || !drawn || SDL_BlitSurface(drawn.get(), nullptr, shown, nullptr) != 0 ||
        SDL_UpdateWindowSurface(window_.get()) != 0) {
      why = SDL_GetError();
      return false;
    }
    return true;
  }

  const ErrorBoxLayout& layout_;
  SdlWindowHandle window_;
  // On Wayland, where SDL's window surface would need the graphics drivers.
  std::unique_ptr<WaylandBuffers> buffers_ = WaylandBuffers::For(window_.get());
  Surface picture_;
  bool pressed_ = false;
};

}  // namespace

bool ShowOwnErrorBox(const std::string& message, const std::string& title, SDL_Window* owner, std::string& why) {
  const TextDrawer& text = SystemFontText();
  const int lineHeight = text.LineHeight();
  if (lineHeight <= 0) {
    why = text.Problem();
    return false;
  }
  const ErrorBoxLayout layout =
      LayOutErrorBox(message, lineHeight, [&text](std::string_view line) { return text.Width(line); });
  // X11 gives a window a plain surface of its own, which needs nothing of the
  // graphics drivers, and on Wayland the box has buffers of its own; elsewhere
  // SDL may draw it through a renderer.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SdlWindowHandle owned(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout.width,
                                         layout.height, SDL_WINDOW_HIDDEN));
  if (!owned) {
    why = SDL_GetError();
    return false;
  }
  SDL_Window* window = owned.get();
  BoxWindow box(layout, std::move(owned));
  // A surface drawn through a renderer may make SDL replace the window, which
  // would lose its owner and place: so the surface comes first.
  if (!box.OwnBuffers() && !SDL_GetWindowSurface(window)) {
    why = SDL_GetError();
    return false;
  }
  if (owner) SDL_SetWindowModalFor(window, owner);
  PlaceOver(window, owner, layout);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  return box.Run(why);
}
