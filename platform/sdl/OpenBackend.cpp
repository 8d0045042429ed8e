// The backend of a desktop build: SDL's window, and its program services.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/sdl/FontText.h"
#include "platform/sdl/ProgramFolder.h"
#include "platform/sdl/SdlWindow.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::unique_ptr<Backend> OpenBackend(const WindowOptions& options) {
#ifdef __GLIBC__
  // A surface that shrinks gives its pixels back, and they should reach the
  // system: with a fixed threshold every large buffer keeps a mapping of its
  // own, where glibc would raise the threshold after the first such free and
  // leave later buffers in a heap that a resize back down cannot trim.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  return SdlWindow::Open(options.caption, options.innerWidth, options.innerHeight);
}

std::string SdlProgramDirectory() {
  // Never the working directory: the map must come from beside the program.
  char* base = SDL_GetBasePath();
  if (!base) {
    std::fprintf(stderr, "raycaster: cannot find the program's own directory: %s\n", SDL_GetError());
    std::fflush(stderr);
    std::exit(1);
  }
  std::string folder = base;
  SDL_free(base);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

const TextDrawer& BackendText() { return SystemFontText(); }

std::string BackendProgramDirectory() { return SdlProgramDirectory(); }
