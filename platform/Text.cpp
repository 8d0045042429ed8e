/*
 * Blends a row-by-row coverage image over the surface at its text position, rounded down to whole
 * pixels.
 */
#include "platform/Text.h"

#include <cmath>

void DrawCoverage(Surface& surface, const std::uint8_t* alpha, int width, int height, Colour colour) {
  surface.frameStamp = 0;
  if (!std::isfinite(surface.textX) || !std::isfinite(surface.textY)) return;
  // Kept as doubles until clipped: a position such as 1e20 would not fit an int, so only
  // coordinates inside the surface are converted.
  const double left = std::floor(surface.textX), top = std::floor(surface.textY);
  for (int gy = 0; gy < height; ++gy) {
    const double y = top + gy;
    if (y < 0 || y >= surface.height) continue;
    for (int gx = 0; gx < width; ++gx) {
      const double x = left + gx;
      const unsigned a = alpha[static_cast<std::size_t>(gy) * width + gx];
      if (a == 0 || x < 0 || x >= surface.width) continue;
      Colour& pixel = surface.At(static_cast<int>(x), static_cast<int>(y));
      pixel = BlendColour(pixel, colour, a);
    }
  }
}
