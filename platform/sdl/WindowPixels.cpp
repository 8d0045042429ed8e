/*
 * Copies row by row because the strides may differ: the source advances by surface.width pixels,
 * the target by pitch bytes.
 */
#include "platform/sdl/WindowPixels.h"

#include <cstring>

void CopyRows(const Surface& surface, int width, int height, void* to, std::size_t pitch) {
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<unsigned char*>(to) + static_cast<std::size_t>(y) * pitch,
                surface.pixels.data() + static_cast<std::size_t>(y) * surface.width, width * sizeof(Colour));
}
