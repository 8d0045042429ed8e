#pragma once
// Text composed from a glyph table as the desktop's font library composes a
// line: each glyph's coverage put at its pen position, overlaps taken as the
// bitwise or of the two coverages. A character outside the table is left out.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "platform/web/GlyphTable.h"

struct ComposedText {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;  // width * height
};

void ComposeText(const GlyphTable& table, std::string_view text, ComposedText& out);

struct Surface;
// The composed text in white at the surface's text position, as the desktop draws text.
void DrawComposedText(Surface& surface, const ComposedText& text);

// The page's text, composed from the readout's glyph table, so that the page
// draws the desktop's pixels without a font library of its own.
const TextDrawer& ReadoutText();
