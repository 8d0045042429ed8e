#include "platform/sdl/WindowPixels.h"

#include <cstdint>

namespace {

// Plain shifts and masks that the compiler turns into vector code; the AVX2
// clone does twice the pixels per instruction where the processor has it.
__attribute__((target_clones("avx2", "default"))) void CopyRow(const Colour* from, std::uint32_t* to,
                                                               std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = from[i];
    to[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
}

}  // namespace

void CopyRowsSwappingRedAndBlue(const Surface& surface, int width, int height, void* to, std::size_t pitch) {
  for (int y = 0; y < height; ++y)
    CopyRow(surface.pixels.data() + static_cast<std::size_t>(y) * surface.width,
            reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(to) + static_cast<std::size_t>(y) * pitch),
            static_cast<std::size_t>(width));
}
