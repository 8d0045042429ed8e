// How SdlWindow shows its surface: put as a shared image on X11, as shared
// buffers on Wayland, copied into SDL's window surface elsewhere, or, for
// comparison, through a streaming texture and a renderer.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowPixels.h"

namespace {

// The part of the window surface the frame does not reach.
void ClearBeyond(SDL_Surface* target, int width, int height) {
  const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
  for (const PixelRect& r : Beyond(width, height, target->w, target->h)) {
    const SDL_Rect rect{r.x, r.y, r.width, r.height};
    if (!r.Empty()) SDL_FillRect(target, &rect, black);
  }
}

// The surface's top-left width x height pixels into the window surface, which
// must be locked where SDL says so.
void CopyInto(SDL_Surface* target, const Surface& surface, int width, int height) {
  if (width == 0 || height == 0) return;
  if (target->format->format == SDL_PIXELFORMAT_XRGB8888) {
    CopyRows(surface, width, height, target->pixels, static_cast<std::size_t>(target->pitch));
  } else {
    // Layouts other than the surface's own, converted by SDL.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XRGB8888, surface.pixels.data(),
                      surface.width * static_cast<int>(sizeof(Colour)), target->format->format, target->pixels,
                      target->pitch);
  }
}

}  // namespace

void SdlWindow::Present(const ShownView&) {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
  if (renderer_) PresentThroughTexture();
  else if (!sharedFrames_ || !sharedFrames_->Put(surface_, width, height)) PresentToWindowSurface();
  // The display reads that memory now; until the next frame is lent its own,
  // the surface draws in its own storage.
  TakeBackPixels(surface_);
}

void SdlWindow::LendNextFrame() {
  if (!sharedFrames_) return;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
  sharedFrames_->Lend(surface_, width, height);
}

bool SdlWindow::PutFloor() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return sharedFrames_ && sharedFrames_->PutAsItStands(width, height);
}

void SdlWindow::PresentToWindowSurface() {
  // Fetched for every frame: a size change replaces the window surface.
  SDL_Surface* target = SDL_GetWindowSurface(window_.get());
  if (!target) return;
  const Surface& surface = surface_;
  const int width = std::min(surface.width, target->w), height = std::min(surface.height, target->h);
  const bool lock = SDL_MUSTLOCK(target);
  if (lock && SDL_LockSurface(target) != 0) return;
  CopyInto(target, surface, width, height);
  if (lock) SDL_UnlockSurface(target);
  ClearBeyond(target, width, height);
  SDL_UpdateWindowSurface(window_.get());
}

void SdlWindow::PresentThroughTexture() {
  const Surface& surface = surface_;
  if (surface.width != textureWidth_ || surface.height != textureHeight_) {
    texture_.reset();
    if (surface.width > 0 && surface.height > 0)
      texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       surface.width, surface.height));
    textureWidth_ = texture_ ? surface.width : 0;
    textureHeight_ = texture_ ? surface.height : 0;
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (texture_) {
    SDL_UpdateTexture(texture_.get(), nullptr, surface.pixels.data(), surface.width * static_cast<int>(sizeof(Colour)));
    const SDL_Rect where{0, 0, surface.width, surface.height};
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &where);
  }
  SDL_RenderPresent(renderer_.get());
}
