// PrintText for the browser: the readout's text from the glyph table, so the
// page draws the desktop's pixels without a font library of its own.
#include <string>

#include "platform/Surface.h"
#include "platform/web/GlyphText.h"

void PrintText(Surface& surface, std::string_view text) {
  if (text.empty()) return;
  // The readout rarely changes between frames.
  static std::string last;
  static ComposedText composed;
  if (last != text || composed.alpha.empty()) {
    last.assign(text);
    ComposeText(ReadoutGlyphs(), text, composed);
  }
  DrawComposedText(surface, composed);
}

int TextLineHeight() { return ReadoutGlyphs().lineHeight; }

int TextWidth(std::string_view text) {
  ComposedText composed;
  ComposeText(ReadoutGlyphs(), text, composed);
  return composed.width;
}

std::string FontProblem() { return {}; }
