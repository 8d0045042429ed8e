/*
 * Deleters for the owning pointers: the handle's type picks the overload and so the SDL call, and
 * unique_ptr never passes null.
 */
#include "platform/sdl/SdlHandles.h"

#include <SDL.h>

void SdlFree::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlFree::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlFree::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void SdlFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
void SdlFree::operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
