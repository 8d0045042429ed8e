#pragma once
// Owned SDL handles: each is freed by SDL's own function for its kind. SDL's
// headers stay out of here, so that a program can hold a window without them.
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _SDL_GameController;  // SDL's own name for SDL_GameController

struct SdlFree {
  void operator()(SDL_Window* window) const;
  void operator()(SDL_Renderer* renderer) const;
  void operator()(SDL_Texture* texture) const;
  void operator()(SDL_Surface* surface) const;
  void operator()(_SDL_GameController* pad) const;
};

using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlFree>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlFree>;
using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlFree>;
using SdlSurfaceHandle = std::unique_ptr<SDL_Surface, SdlFree>;
using SdlGameControllerHandle = std::unique_ptr<_SDL_GameController, SdlFree>;
