#pragma once
// The readout's glyphs as the desktop draws them (DejaVu Sans at 11 pixels
// through SDL2_ttf), each one's coverage as it comes out drawn alone, and how
// far the pen moves from each glyph to the next. GlyphTable.cpp is written by
// raycaster-glyphs, which draws them with the desktop's own text.
#include <cstdint>
#include <string_view>

struct TableGlyph {
  char character;
  int width;   // of its image drawn alone
  int height;  // the same for every glyph: the font's height
  const std::uint8_t* alpha;  // width * height, row after row
};

struct GlyphTable {
  std::string_view characters;  // one glyph for each, in this order
  const TableGlyph* glyphs;
  // advances[a * count + b]: where glyph b starts, counted from where the
  // glyph a before it starts.
  const std::int8_t* advances;
  int lineHeight;
};

const GlyphTable& ReadoutGlyphs();
