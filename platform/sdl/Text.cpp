// PrintText: the system's default sans-serif font, found through fontconfig and
// drawn with SDL2_ttf. Only the font library is used here, no video, so the
// headless tools draw the same text pixels as the window.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "platform/sdl/SdlHandles.h"

namespace {

constexpr int kFontPixels = 11;
constexpr Colour kTextColour = 0xFFFFFF;

// Returns an empty path when fontconfig fails to start or finds nothing. The configured and
// default substitutions both come before the match, because FcFontMatch expects a pattern already
// filled in by them.
std::string FindSansSerifFont() {
  if (!FcInit()) return {};
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to the match, so it is copied into path before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

struct OpenedFont {
  TTF_Font* font = nullptr;
  std::string problem;  // why there is no font
};

// The lambda runs on the first call only and its result is kept, failure included: a missing font
// is not searched for again. Drawing and measuring share this one font, which stays open until the
// program ends.
const OpenedFont& OpenFontOnce() {
  static const OpenedFont opened = [] {
    OpenedFont result;
    const std::string path = FindSansSerifFont();
    if (path.empty() || TTF_Init() != 0) {
      result.problem = "no sans-serif font found";
    } else if (!(result.font = TTF_OpenFont(path.c_str(), kFontPixels))) {
      result.problem = "cannot open font " + path;
    }
    return result;
  }();
  return opened;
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

// The pointer leads to the one static cache, so it holds only until the next call. An empty alpha
// marks the cache as having nothing to reuse.
const GlyphImage* RenderGlyphs(std::string_view text) {
  static GlyphImage cache;
  if (!cache.alpha.empty() && cache.text == text) return &cache;
  TTF_Font* font = FontForDrawing();
  if (!font) return nullptr;
  cache.text.assign(text);
  const SDL_Color white{0xFF, 0xFF, 0xFF, 0xFF};
  const SdlSurfaceHandle glyphs(TTF_RenderUTF8_Blended(font, cache.text.c_str(), white));
  // Cleared before the checks: text already names the new string, and a failed rendering must not
  // leave the old coverage under it.
  cache.alpha.clear();
  if (!glyphs || glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  cache.width = glyphs->w;
  cache.height = glyphs->h;
  cache.alpha.resize(static_cast<std::size_t>(glyphs->w) * glyphs->h);
  for (int gy = 0; gy < glyphs->h; ++gy) {
    // Rows are stepped in bytes by pitch, which may be more than four times the width.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + gy * glyphs->pitch);
    // The glyphs are rendered white, so only the top byte matters: 0x80FFFFFF gives a coverage of
    // 128.
    for (int gx = 0; gx < glyphs->w; ++gx) cache.alpha[static_cast<std::size_t>(gy) * glyphs->w + gx] = row[gx] >> 24;
  }
  return &cache;
}

}  // namespace

void PrintText(Surface& surface, std::string_view text) {
  if (text.empty() || !std::isfinite(surface.textX) || !std::isfinite(surface.textY)) return;
  const GlyphImage* glyphs = RenderGlyphs(text);
  if (!glyphs) return;
  // floor keeps text left of the edge in place: -0.5 becomes -1, where a cast would give 0. The
  // positions stay doubles until they are known to lie inside the surface, so a huge one is
  // skipped instead of overflowing an int.
  const double left = std::floor(surface.textX), top = std::floor(surface.textY);
  for (int gy = 0; gy < glyphs->height; ++gy) {
    const double y = top + gy;
    if (y < 0 || y >= surface.height) continue;
    for (int gx = 0; gx < glyphs->width; ++gx) {
      const double x = left + gx;
      const unsigned alpha = glyphs->alpha[static_cast<std::size_t>(gy) * glyphs->width + gx];
      if (alpha == 0 || x < 0 || x >= surface.width) continue;
      Colour& pixel = surface.At(static_cast<int>(x), static_cast<int>(y));
      pixel = BlendColour(pixel, kTextColour, alpha);
    }
  }
}

// Measuring goes through OpenFontOnce and not FontForDrawing, so without a font it gives -1 and
// prints nothing.
int TextLineHeight() {
  TTF_Font* font = OpenFontOnce().font;
  return font ? TTF_FontLineSkip(font) : -1;
}

int TextWidth(std::string_view text) {
  TTF_Font* font = OpenFontOnce().font;
  int width = 0, height = 0;
  // The copy supplies the terminating zero that SDL_ttf needs and a string_view may lack.
  if (!font || TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) return -1;
  return width;
}

// Opens the font if nothing has yet; empty when that succeeded.
std::string FontProblem() { return OpenFontOnce().problem; }
