#pragma once
// The readout's glyphs as the desktop's PrintText draws them, captured into
// the table the page composes its text from.
#include <cstdint>
#include <string>
#include <vector>

struct CapturedGlyph {
  char character;
  int width = 0;
  std::vector<std::uint8_t> alpha;  // width * the table's height
};

struct CapturedTable {
  std::string characters;
  int height = 0;      // rows of every glyph's image
  int lineHeight = 0;  // the font's line spacing
  std::vector<CapturedGlyph> glyphs;
  std::vector<int> advances;  // characters.size() squared, as GlyphTable holds them
};

// Every character of the readout: digits, the minus sign and the blank.
// Fails with a message on standard error when the font cannot be drawn or a
// pair of glyphs is not the two glyphs drawn alone, one beside the other.
bool CaptureGlyphs(CapturedTable& table);

// The table as the C++ source of platform/web/GlyphTable.cpp.
std::string TableSource(const CapturedTable& table);
