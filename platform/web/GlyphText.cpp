#include "platform/web/GlyphText.h"

#include <algorithm>
#include <cmath>

#include "platform/Surface.h"

namespace {

constexpr Colour kTextColour = 0xFFFFFF;

int IndexOf(const GlyphTable& table, char c) {
  const std::size_t at = table.characters.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

void ComposeText(const GlyphTable& table, std::string_view text, ComposedText& out) {
  const int count = static_cast<int>(table.characters.size());
  std::vector<int> indices, starts;
  int pen = 0, width = 0;
  for (char c : text) {
    const int index = IndexOf(table, c);
    if (index < 0) continue;
    if (!indices.empty()) pen += table.advances[indices.back() * count + index];
    indices.push_back(index);
    starts.push_back(pen);
    width = std::max(width, pen + table.glyphs[index].width);
  }
  out.width = indices.empty() ? 0 : width;
  out.height = indices.empty() ? 0 : table.lineHeight;
  out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const TableGlyph& glyph = table.glyphs[indices[i]];
    for (int y = 0; y < glyph.height && y < out.height; ++y)
      for (int x = 0; x < glyph.width; ++x)
        out.alpha[static_cast<std::size_t>(y) * out.width + starts[i] + x] |= glyph.alpha[y * glyph.width + x];
  }
}

void DrawComposedText(Surface& surface, const ComposedText& text) {
  if (!std::isfinite(surface.textX) || !std::isfinite(surface.textY)) return;
  const double left = std::floor(surface.textX), top = std::floor(surface.textY);
  for (int gy = 0; gy < text.height; ++gy) {
    const double y = top + gy;
    if (y < 0 || y >= surface.height) continue;
    for (int gx = 0; gx < text.width; ++gx) {
      const double x = left + gx;
      const unsigned alpha = text.alpha[static_cast<std::size_t>(gy) * text.width + gx];
      if (alpha == 0 || x < 0 || x >= surface.width) continue;
      Colour& pixel = surface.At(static_cast<int>(x), static_cast<int>(y));
      pixel = BlendColour(pixel, kTextColour, alpha);
    }
  }
}
