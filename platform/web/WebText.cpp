// PrintText for the browser: the readout's text from the glyph table, so the
// page draws the desktop's pixels without a font library of its own.
#include <cmath>
#include <string>

#include "platform/Surface.h"
#include "platform/web/GlyphText.h"

namespace {
constexpr Colour kTextColour = 0xFFFFFF;
}  // namespace

void PrintText(Surface& surface, std::string_view text) {
  if (text.empty() || !std::isfinite(surface.textX) || !std::isfinite(surface.textY)) return;
  // The readout rarely changes between frames.
  static std::string last;
  static ComposedText composed;
  if (last != text || composed.alpha.empty()) {
    last.assign(text);
    ComposeText(ReadoutGlyphs(), text, composed);
  }
  const double left = std::floor(surface.textX), top = std::floor(surface.textY);
  for (int gy = 0; gy < composed.height; ++gy) {
    const double y = top + gy;
    if (y < 0 || y >= surface.height) continue;
    for (int gx = 0; gx < composed.width; ++gx) {
      const double x = left + gx;
      const unsigned alpha = composed.alpha[static_cast<std::size_t>(gy) * composed.width + gx];
      if (alpha == 0 || x < 0 || x >= surface.width) continue;
      Colour& pixel = surface.At(static_cast<int>(x), static_cast<int>(y));
      pixel = BlendColour(pixel, kTextColour, alpha);
    }
  }
}

int TextLineHeight() { return ReadoutGlyphs().lineHeight; }

int TextWidth(std::string_view text) {
  ComposedText composed;
  ComposeText(ReadoutGlyphs(), text, composed);
  return composed.width;
}

std::string FontProblem() { return {}; }
