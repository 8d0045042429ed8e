#include "render/RowFill.h"

#include <cstddef>
#include <cstdint>

void FillRows(Surface& surface, const ColumnSpans& spans, const ColumnSpans*, KernelScratch&) {
  const std::int32_t* top = spans.top.data();
  const std::uint32_t* rows = spans.rows.data();
  const Colour* colour = spans.colour.data();
  for (int y = 0; y < surface.height; ++y) {
    Colour* out = surface.pixels.data() + static_cast<std::size_t>(y) * surface.width;
    // Unsigned, a row above the span's top is as far outside it as one below.
    for (int x = 0; x < surface.width; ++x)
      out[x] = static_cast<std::uint32_t>(y - top[x]) < rows[x] ? colour[x] : kBackground;
  }
}
