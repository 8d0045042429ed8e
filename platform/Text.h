#pragma once
// Text as a backend draws it: each backend brings its own, so that the
// program draws the same text pixels in its window and in its tools.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Surface.h"

class TextDrawer {
 public:
  virtual ~TextDrawer() = default;
  // Draws UTF-8 text in white with its top-left corner at the surface's text
  // position, blending glyph edges over what is there.
  virtual void Print(Surface& surface, std::string_view text) const = 0;
  // The font's line spacing and a text's width in pixels; -1 when there is no
  // font, and Problem() says why.
  virtual int LineHeight() const = 0;
  virtual int Width(std::string_view text) const = 0;
  virtual std::string Problem() const = 0;
};

inline constexpr Colour kTextColour = MakeColour(255, 255, 255);

// A width x height image of coverage (0 none, 255 all) drawn in the colour at
// the surface's text position, clipped to the surface.
void DrawCoverage(Surface& surface, const std::uint8_t* alpha, int width, int height, Colour colour);
