#include "platform/sdl/WindowPixels.h"

#include <cstdint>

void CopyRows(const Surface& surface, int width, int height, void* to, std::size_t pitch) {
  for (int y = 0; y < height; ++y) {
    const Colour* from = surface.pixels.data() + static_cast<std::size_t>(y) * surface.width;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(to) + static_cast<std::size_t>(y) * pitch);
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | from[x];
  }
}
