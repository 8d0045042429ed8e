/*
 * Turns a line of text into one coverage image and draws that onto a surface. ComposeText first
 * measures and places the glyphs, then merges their coverage. The drawer at the end keeps its last
 * composed line and reuses it while the text stays the same; measuring a width composes afresh and
 * leaves that line alone.
 */
#include "platform/web/GlyphText.h"

#include <algorithm>
#include <string>

namespace {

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
    // The advance depends on the pair, with the glyph before as row and this one as column: in a
    // table of 3 glyphs, glyph 2 followed by glyph 1 reads advances[7]. A skipped character leaves
    // no gap.
    if (!indices.empty()) pen += table.advances[indices.back() * count + index];
    indices.push_back(index);
    starts.push_back(pen);
    // The furthest reach so far, since an earlier glyph may extend further right than the last
    // one.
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
  DrawCoverage(surface, text.alpha.data(), text.width, text.height, kTextColour);
}

namespace {

class GlyphTableText : public TextDrawer {
 public:
  void Print(Surface& surface, std::string_view text) const override {
    if (text.empty()) return;
    // The readout rarely changes between frames.
    if (last_ != text || composed_.alpha.empty()) {
      last_.assign(text);
      ComposeText(ReadoutGlyphs(), text, composed_);
    }
    DrawComposedText(surface, composed_);
  }

  int LineHeight() const override { return ReadoutGlyphs().lineHeight; }

  int Width(std::string_view text) const override {
    ComposedText composed;
    ComposeText(ReadoutGlyphs(), text, composed);
    return composed.width;
  }

  std::string Problem() const override { return {}; }

 private:
  mutable std::string last_;
  mutable ComposedText composed_;
};

}  // namespace

const TextDrawer& ReadoutText() {
  static const GlyphTableText text;
  return text;
}
