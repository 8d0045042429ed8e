/*
 * Captures the desktop text's look for a small set of characters and prints it as C++ source.
 * CaptureGlyphs draws each character alone, then each ordered pair, and finds by comparing pixels
 * how far the second glyph sits from the first. TableSource writes the filled table out. Glyphs
 * and advances are both indexed by a character's position in the same string, so the two functions
 * must keep that order.
 */
#include "tools/glyphs/GlyphCapture.h"

#include <cstdio>

#include "platform/Surface.h"
#include "platform/sdl/FontText.h"

namespace {

// CaptureGlyphs looks up '0' in this string to measure blanks, so it has to stay in it.
constexpr const char* kReadoutCharacters = "0123456789- ";
constexpr int kCanvas = 96;

// Coverage as the desktop's text leaves it on black: white blended at alpha a gives a
// in every channel.
struct Coverage {
  int width = 0;
  std::vector<std::uint8_t> alpha;  // kCanvas * kCanvas
  std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * kCanvas + x]; }
};

Coverage Draw(const std::string& text) {
  Surface surface;
  SetSurfaceWidth(surface, kCanvas);
  SetSurfaceHeight(surface, kCanvas);
  ClearSurface(surface);
  SystemFontText().Print(surface, text);
  Coverage coverage;
  coverage.width = SystemFontText().Width(text);
  coverage.alpha.resize(surface.pixels.size());
  // The channels are equal, so the lowest byte alone gives the coverage.
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) coverage.alpha[i] = surface.pixels[i] & 0xFF;
  return coverage;
}

// One past the last row with any coverage: ink ending in row 14 gives 15, a blank drawing 0.
int RowsUsed(const Coverage& coverage) {
  int rows = 0;
  for (int y = 0; y < kCanvas; ++y)
    for (int x = 0; x < kCanvas; ++x)
      if (coverage.At(x, y)) rows = y + 1;
  return rows;
}

// Where the second glyph of a pair starts: the offset at which the two drawn
// alone, or-ed together, give the pair as drawn; -1 when none does.
int SecondGlyphAt(const Coverage& first, const Coverage& second, const Coverage& pair) {
  // Takes the smallest offset that fits. A blank second glyph would match wherever the first alone
  // equals the pair, so callers must not pass one.
  for (int at = 0; at + second.width <= kCanvas; ++at) {
    bool same = true;
    for (int y = 0; y < kCanvas && same; ++y)
      for (int x = 0; x < kCanvas && same; ++x) {
        const int sx = x - at;
        // Pixel x of the pair is pixel x - at of the second glyph; columns outside its canvas
        // count as empty. One differing pixel rules the offset out.
        const std::uint8_t both = first.At(x, y) | (sx >= 0 && sx < kCanvas ? second.At(sx, y) : 0);
        same = both == pair.At(x, y);
      }
    if (same) return at;
  }
  return -1;
}

bool Blank(const Coverage& coverage) {
  for (std::uint8_t a : coverage.alpha)
    if (a) return false;
  return true;
}

}  // namespace

bool CaptureGlyphs(CapturedTable& table) {
  const TextDrawer& text = SystemFontText();
  if (text.LineHeight() < 0) {
    std::fprintf(stderr, "raycaster-glyphs: %s\n", text.Problem().c_str());
    return false;
  }
  table.characters = kReadoutCharacters;
  table.lineHeight = text.LineHeight();
  const std::size_t count = table.characters.size();
  std::vector<Coverage> alone;
  for (char c : table.characters) {
    alone.push_back(Draw(std::string(1, c)));
    // All glyphs are later cut to this one height, that of the tallest.
    table.height = std::max(table.height, RowsUsed(alone.back()));
  }
  // A blank second glyph leaves its place open: it is found through a digit after it.
  const int zero = static_cast<int>(table.characters.find('0'));
  table.advances.assign(count * count, 0);
  // Pairs with a visible second glyph go first, because the blank ones read the advance from the
  // blank to '0' that this pass stores.
  for (std::size_t pass = 0; pass < 2; ++pass)
    for (std::size_t a = 0; a < count; ++a)
      for (std::size_t b = 0; b < count; ++b) {
        const bool blankSecond = Blank(alone[b]);
        if (blankSecond != (pass == 1)) continue;
        const std::string pair{table.characters[a], table.characters[b]};
        int at = 0;
        if (!blankSecond) {
          at = SecondGlyphAt(alone[a], alone[b], Draw(pair));
        } else {
          const int after = SecondGlyphAt(alone[a], alone[zero], Draw(pair + '0'));
          // If "1 0" shows its zero at 14 and the advance from the blank to '0' is 5, the blank
          // starts at 14 - 5 = 9.
          at = after < 0 ? -1 : after - table.advances[b * count + zero];
        }
        // Advances are written out as std::int8_t, hence the limit of 127; a failed search arrives
        // here as -1.
        if (at < 0 || at > 127) {
          std::fprintf(stderr, "raycaster-glyphs: \"%s\" is not its two glyphs side by side\n", pair.c_str());
          return false;
        }
        // One row per first character: with 12 characters, '1' followed by '2' is entry 1 * 12 + 2
        // = 14.
        table.advances[a * count + b] = at;
      }
  for (std::size_t i = 0; i < count; ++i) {
    CapturedGlyph glyph{table.characters[i], alone[i].width, {}};
    // Stored row by row, width values to a row, which TableSource relies on for its line breaks.
    for (int y = 0; y < table.height; ++y)
      for (int x = 0; x < glyph.width; ++x) glyph.alpha.push_back(alone[i].At(x, y));
    table.glyphs.push_back(std::move(glyph));
  }
  return true;
}

std::string TableSource(const CapturedTable& table) {
  std::string out =
      "// Written by raycaster-glyphs from the desktop's text; a test checks it against a new capture.\n"
      "#include \"platform/web/GlyphTable.h\"\n\nnamespace {\n\n";
  // Holds one formatted piece at a time. The longest, an array's opening with a two-digit index,
  // takes 40 characters.
  char line[64];
  for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
    const CapturedGlyph& glyph = table.glyphs[i];
    std::snprintf(line, sizeof line, "// '%c'\nconst std::uint8_t kGlyph%zu[] = {", glyph.character, i);
    out += line;
    for (std::size_t k = 0; k < glyph.alpha.size(); ++k) {
      if (k % static_cast<std::size_t>(std::max(glyph.width, 1)) == 0) out += "\n   ";
      std::snprintf(line, sizeof line, " %3d,", glyph.alpha[k]);
      out += line;
    }
    out += "\n};\n";
  }
  out += "\nconst TableGlyph kGlyphs[] = {\n";
  // Written after the pixel arrays, since each entry refers to its kGlyph array by name.
  for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
    std::snprintf(line, sizeof line, "    {'%c', %d, %d, kGlyph%zu},\n", table.glyphs[i].character, table.glyphs[i].width,
                  table.height, i);
    out += line;
  }
  out += "};\n\nconst std::int8_t kAdvances[] = {";
  for (std::size_t k = 0; k < table.advances.size(); ++k) {
    // Starts a new source line for each first character.
    if (k % table.characters.size() == 0) out += "\n   ";
    std::snprintf(line, sizeof line, " %2d,", table.advances[k]);
    out += line;
  }
  std::snprintf(line, sizeof line, "%d", table.lineHeight);
  out += "\n};\n\n}  // namespace\n\nconst GlyphTable& ReadoutGlyphs() {\n  static const GlyphTable table{\"" +
         table.characters + "\", kGlyphs, kAdvances, " + line + "};\n  return table;\n}\n";
  return out;
}
