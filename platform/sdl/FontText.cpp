#include "platform/sdl/FontText.h"

// Few fonts have the control pictures (U+2400 on) that the error box shows for
// control characters: where the font lacks one, the picture is drawn as
// Unicode draws it, the character's short name in small letters.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace {

constexpr int kFontPixels = 11;
constexpr int kSmallFontPixels = 8;
constexpr int kNamePadding = 1;  // on either side of a control character's name

std::string FindSansSerifFont() {
  if (!FcInit()) return {};
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

struct OpenedFont {
  TTF_Font* font = nullptr;
  TTF_Font* small = nullptr;  // for the names of the control pictures the font lacks
  std::string problem;  // why there is no font
};

const OpenedFont& OpenFontOnce() {
  static const OpenedFont opened = [] {
    OpenedFont result;
    const std::string path = FindSansSerifFont();
    if (path.empty() || TTF_Init() != 0) {
      result.problem = "no sans-serif font found";
    } else if (!(result.font = TTF_OpenFont(path.c_str(), kFontPixels))) {
      result.problem = "cannot open font " + path;
    } else {
      result.small = TTF_OpenFont(path.c_str(), kSmallFontPixels);
    }
    return result;
  }();
  return opened;
}

// The short names of U+2400 to U+2421, the pictures of NUL to US, SP and DEL.
constexpr const char* kControlNames[] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF", "VT",
    "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
    "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP",  "DEL"};
constexpr std::uint32_t kFirstPicture = 0x2400;

// A piece of a text: a run the font draws, or a control picture it lacks, drawn by name.
struct TextPiece {
  std::string text;
  bool byName = false;
};

// The text in pieces; one piece, the text itself, where the font has every picture in it.
std::vector<TextPiece> Pieces(TTF_Font* font, std::string_view text) {
  std::vector<TextPiece> pieces{{}};
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A picture is three bytes in UTF-8: E2 90 80 to E2 90 A1.
    const bool picture = i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x90' &&
                         static_cast<unsigned char>(text[i + 2]) >= 0x80 && static_cast<unsigned char>(text[i + 2]) <= 0xA1;
    const std::uint32_t code = picture ? kFirstPicture + (static_cast<unsigned char>(text[i + 2]) & 0x3F) : 0;
    if (picture && !TTF_GlyphIsProvided32(font, code)) {
      pieces.push_back({kControlNames[code - kFirstPicture], true});
      pieces.push_back({});
      i += 2;
    } else {
      pieces.back().text += text[i];
    }
  }
  return pieces;
}

// Said once, the first time text cannot be drawn.
TTF_Font* FontForDrawing() {
  const OpenedFont& opened = OpenFontOnce();
  static bool told = false;
  if (!opened.font && !told) {
    std::fprintf(stderr, "raycaster: %s; text is not drawn\n", opened.problem.c_str());
    told = true;
  }
  return opened.font;
}

// The coverage of the last text drawn; the readout rarely changes between
// frames, so a repeated text costs no glyph rendering and no allocation.
struct GlyphImage {
  std::string text;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// The width of a piece as drawn; -1 when it cannot be measured.
int PieceWidth(const OpenedFont& opened, const TextPiece& piece) {
  if (piece.text.empty()) return 0;
  TTF_Font* font = piece.byName ? opened.small : opened.font;
  int width = 0, height = 0;
  if (!font || TTF_SizeUTF8(font, piece.text.c_str(), &width, &height) != 0) return -1;
  return width + (piece.byName ? 2 * kNamePadding : 0);
}

// Puts the coverage of glyphs drawn by SDL_ttf into image at (left, top), clipped.
bool CopyCoverage(const SDL_Surface* glyphs, GlyphImage& image, int left, int top) {
  if (!glyphs || glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  for (int gy = 0; gy < glyphs->h; ++gy) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + gy * glyphs->pitch);
    const int y = top + gy;
    if (y < 0 || y >= image.height) continue;
    for (int gx = 0; gx < glyphs->w; ++gx) {
      const int x = left + gx;
      if (x >= 0 && x < image.width) image.alpha[static_cast<std::size_t>(y) * image.width + x] = row[gx] >> 24;
    }
  }
  return true;
}

const GlyphImage* RenderGlyphs(std::string_view text) {
  static GlyphImage cache;
  if (!cache.alpha.empty() && cache.text == text) return &cache;
  TTF_Font* font = FontForDrawing();
  if (!font) return nullptr;
  cache.text.assign(text);
  cache.alpha.clear();
  const OpenedFont& opened = OpenFontOnce();
  const SDL_Color white{0xFF, 0xFF, 0xFF, 0xFF};
  const std::vector<TextPiece> pieces = Pieces(font, text);
  if (pieces.size() == 1) {
    const SdlSurfaceHandle glyphs(TTF_RenderUTF8_Blended(font, cache.text.c_str(), white));
    if (!glyphs) return nullptr;
    cache.width = glyphs->w;
    cache.height = glyphs->h;
    cache.alpha.resize(static_cast<std::size_t>(cache.width) * cache.height);
    return CopyCoverage(glyphs.get(), cache, 0, 0) ? &cache : nullptr;
  }
  // Side by side on the font's line; a name sits at the middle of the line.
  std::vector<SdlSurfaceHandle> drawn;
  cache.width = 0;
  cache.height = TTF_FontHeight(font);
  for (const TextPiece& piece : pieces) {
    TTF_Font* pieceFont = piece.byName ? opened.small : font;
    drawn.emplace_back(piece.text.empty() || !pieceFont ? nullptr
                                                        : TTF_RenderUTF8_Blended(pieceFont, piece.text.c_str(), white));
    cache.width += std::max(0, PieceWidth(opened, piece));
    if (drawn.back() && !piece.byName) cache.height = std::max(cache.height, drawn.back()->h);
  }
  cache.alpha.assign(static_cast<std::size_t>(cache.width) * cache.height, 0);
  int x = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool byName = pieces[i].byName;
    const int top = byName ? (TTF_FontHeight(font) - TTF_FontHeight(opened.small)) / 2 : 0;
    if (drawn[i]) CopyCoverage(drawn[i].get(), cache, x + (byName ? kNamePadding : 0), top);
    x += std::max(0, PieceWidth(opened, pieces[i]));
  }
  return &cache;
}

class FontText : public TextDrawer {
 public:
  void Print(Surface& surface, std::string_view text) const override {
    if (text.empty() || !std::isfinite(surface.textX) || !std::isfinite(surface.textY)) return;
    if (const GlyphImage* glyphs = RenderGlyphs(text))
      DrawCoverage(surface, glyphs->alpha.data(), glyphs->width, glyphs->height, kTextColour);
  }

  int LineHeight() const override {
    TTF_Font* font = OpenFontOnce().font;
    return font ? TTF_FontLineSkip(font) : -1;
  }

  int Width(std::string_view text) const override {
    const OpenedFont& opened = OpenFontOnce();
    if (!opened.font) return -1;
    int width = 0;
    for (const TextPiece& piece : Pieces(opened.font, text)) {
      const int pieceWidth = PieceWidth(opened, piece);
      if (pieceWidth < 0) return -1;
      width += pieceWidth;
    }
    return width;
  }

  std::string Problem() const override { return OpenFontOnce().problem; }
};

}  // namespace

const TextDrawer& SystemFontText() {
  static const FontText text;
  return text;
}
