// raycaster-glyphs OUT: writes the readout's glyph table for the page, drawn
// with the desktop's own text, as C++ source.
#include <cstdio>
#include <fstream>

#include "tools/glyphs/GlyphCapture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: raycaster-glyphs OUT\n", stderr);
    return 2;
  }
  CapturedTable table;
  if (!CaptureGlyphs(table)) return 1;
  std::ofstream out(argv[1], std::ios::binary);
  out << TableSource(table);
  out.close();
  if (!out) {
    std::fprintf(stderr, "raycaster-glyphs: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
