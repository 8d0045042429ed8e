#pragma once
// The drawing surface: a plain image of Colour pixels that the window shows and
// the headless tools write out, so a frame is the same pixels everywhere.
//
// Coordinates are floats in pixels, origin at the top-left corner, y downward.
// A point (x, y) lies in the pixel (floor(x), floor(y)). Every operation clips
// silently: any coordinate, however far outside, infinite or NaN, is safe.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// 0xFFRRGGBB: blue in the low byte, the order the displays read (X11's 24-bit
// visuals, Wayland's XRGB8888, 32-bit DIBs), so a frame needs no conversion.
// The displays leave the top byte unused, but a compositor's screenshot reads
// it as alpha, so every colour has it opaque.
using Colour = std::uint32_t;
inline constexpr Colour kOpaque = 0xFF000000u;

// A surface's pixels, compared by their values.
class Pixels : public std::span<Colour> {
 public:
  using std::span<Colour>::span;
  friend bool operator==(const Pixels& a, const Pixels& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
};

struct Surface {
  Surface() = default;
  // A copy has storage of its own, whatever memory the original draws in.
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&&) = default;
  Surface& operator=(Surface&&) = default;

  int width = 0;
  int height = 0;
  // width * height, row after row: the storage, or memory a display lent for
  // one frame, so that the frame is drawn where the display reads it.
  Pixels pixels;
  std::vector<Colour> storage;
  // Names the frame that lent memory still holds, as the drawer that stamped
  // it knows it, so that a frame drawn there again need only rewrite what
  // differs; 0 when that is not known. Every drawing function here and in
  // Text.h sets it to 0, as do a resize and taking the storage back.
  std::uint64_t frameStamp = 0;
  float textX = 0;
  float textY = 0;

  Colour& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Colour At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Each channel from 0 to 255.
inline constexpr Colour MakeColour(int red, int green, int blue) {
  return kOpaque | (65536u * static_cast<Colour>(red) + 256u * static_cast<Colour>(green) + static_cast<Colour>(blue));
}
inline constexpr Colour kBackground = MakeColour(0, 0, 0);

// over laid on under with alpha from 0 (none of over) to 255 (all of it).
Colour BlendColour(Colour under, Colour over, unsigned alpha);
// The standard 16-colour palette, n from 0 to 15.
Colour Palette16(int n);

// Sizes are rounded to whole pixels; negative sizes become 0. The image keeps
// its storage when it shrinks, so a resize back costs no allocation, unless it
// shrinks to under a quarter of that storage, which is then given back.
// A resize that changes both sizes sets them at once, so that the storage is
// never that of one old and one new size. Each ends a lending.
void SetSurfaceSize(Surface& surface, float width, float height);
void SetSurfaceWidth(Surface& surface, float width);
void SetSurfaceHeight(Surface& surface, float height);
inline float SurfaceWidth(const Surface& surface) { return static_cast<float>(surface.width); }
inline float SurfaceHeight(const Surface& surface) { return static_cast<float>(surface.height); }

// Draws into memory of at least width * height pixels that the surface does
// not own, until TakeBackPixels or a resize; what it holds is left as it is,
// and named by the stamp the surface had when it was last drawn there, if any.
inline void LendPixels(Surface& surface, Colour* memory, std::uint64_t frameStamp = 0) {
  surface.pixels = Pixels(memory, static_cast<std::size_t>(surface.width) * surface.height);
  surface.frameStamp = frameStamp;
}
inline void TakeBackPixels(Surface& surface) {
  surface.pixels = Pixels(surface.storage);
  surface.frameStamp = 0;
}
// A stamp no other frame of this process has had.
std::uint64_t NewFrameStamp();
inline bool PixelsLent(const Surface& surface) { return surface.pixels.data() != surface.storage.data(); }

// Sets count pixels from pixels on to colour, about as fast as memset.
void FillColour(Colour* pixels, std::size_t count, Colour colour);
// Fills the image with the background and puts the text position at (0, 0).
void ClearSurface(Surface& surface);
// A one-pixel line from the pixel of (x1, y1) toward the pixel of (x2, y2); the
// end pixel itself is not set, so a line from y = top to y = top + h covers h rows.
void DrawLine(Surface& surface, float x1, float y1, float x2, float y2, Colour colour);
// Outline and filled rectangle with corners (x1, y1) and (x2, y2), both corner pixels included.
void DrawBox(Surface& surface, float x1, float y1, float x2, float y2, Colour colour);
void FillBox(Surface& surface, float x1, float y1, float x2, float y2, Colour colour);
void PlotPoint(Surface& surface, float x, float y, Colour colour);
// Where Text.h's drawers put the top-left corner of the next text.
void SetTextPosition(Surface& surface, float x, float y);
