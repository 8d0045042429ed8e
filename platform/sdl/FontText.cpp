#include "platform/sdl/FontText.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace {

constexpr int kFontPixels = 11;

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

const GlyphImage* RenderGlyphs(std::string_view text) {
  static GlyphImage cache;
  if (!cache.alpha.empty() && cache.text == text) return &cache;
  TTF_Font* font = FontForDrawing();
  if (!font) return nullptr;
  cache.text.assign(text);
  const SDL_Color white{0xFF, 0xFF, 0xFF, 0xFF};
  const SdlSurfaceHandle glyphs(TTF_RenderUTF8_Blended(font, cache.text.c_str(), white));
  cache.alpha.clear();
  if (!glyphs || glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  cache.width = glyphs->w;
  cache.height = glyphs->h;
  cache.alpha.resize(static_cast<std::size_t>(glyphs->w) * glyphs->h);
  for (int gy = 0; gy < glyphs->h; ++gy) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + gy * glyphs->pitch);
    for (int gx = 0; gx < glyphs->w; ++gx) cache.alpha[static_cast<std::size_t>(gy) * glyphs->w + gx] = row[gx] >> 24;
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
    TTF_Font* font = OpenFontOnce().font;
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) return -1;
    return width;
  }

  std::string Problem() const override { return OpenFontOnce().problem; }
};

}  // namespace

const TextDrawer& SystemFontText() {
  static const FontText text;
  return text;
}
