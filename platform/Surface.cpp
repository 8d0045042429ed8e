#include "platform/Surface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

int WholePixels(float size) {
  if (!(size > 0)) return 0;
  return static_cast<int>(std::min(std::nearbyint(size), 1.0e8f));
}

// Storage of more than four times the image is given back, so that a resize
// back from a huge size returns the memory; a smaller surplus is kept, so that
// sizes that come and go cost no allocation. The size changes only once the
// storage is there. New storage is asked for only once the old is given
// back, and of exactly the image's size (a vector's own growth may double).
void Reshape(Surface& surface, int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  if (count > surface.storage.capacity() || count * 4 < surface.storage.capacity()) {
    std::vector<Colour>().swap(surface.storage);
    surface.width = surface.height = 0;
    TakeBackPixels(surface);
    surface.storage.reserve(count);
  }
  surface.storage.resize(count, kBackground);
  surface.width = width;
  surface.height = height;
  TakeBackPixels(surface);
}

// The pixel index that holds coordinate v, limited to lo..hi so that the
// conversion to int cannot overflow; NaN has been rejected by the caller.
int PixelOf(double v, int lo, int hi) {
  double cell = std::floor(v);
  if (cell < lo) return lo;
  if (cell > hi) return hi;
  return static_cast<int>(cell);
}

bool Finite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

void FillPixels(Surface& s, int x1, int y1, int x2, int y2, Colour colour) {
  s.frameStamp = 0;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, s.width - 1);
  y2 = std::min(y2, s.height - 1);
  if (x1 > x2) return;  // no pixel to take a row's address from, on a surface of no width
  for (int y = y1; y <= y2; ++y) FillColour(&s.At(x1, y), static_cast<std::size_t>(x2 - x1 + 1), colour);
}

// Cuts the segment to the rectangle [lo, hi] on both axes (Cohen-Sutherland).
// A cut end lies exactly on the edge it was cut at, so a line from very far
// away keeps its visible pixels. Returns false when nothing of it lies inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xlo, double ylo, double xhi, double yhi) {
  enum { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };
  const auto outcode = [&](double x, double y) {
    return (x < xlo ? kLeft : x > xhi ? kRight : 0) | (y < ylo ? kAbove : y > yhi ? kBelow : 0);
  };
  // Each cut clears a side of one end; rounding may take a few more rounds.
  for (int code1 = outcode(x1, y1), code2 = outcode(x2, y2), round = 0;; ++round) {
    if (!(code1 | code2)) return true;
    if ((code1 & code2) || round == 16) return false;
    const bool first = code1 != 0;
    const int code = first ? code1 : code2;
    double x, y;
    if (code & (kLeft | kRight)) {
      x = code & kLeft ? xlo : xhi;
      y = y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
    } else {
      y = code & kAbove ? ylo : yhi;
      x = x1 + (x2 - x1) * ((y - y1) / (y2 - y1));
    }
    if (first) x1 = x, y1 = y, code1 = outcode(x, y);
    else x2 = x, y2 = y, code2 = outcode(x, y);
  }
}

}  // namespace

Surface::Surface(const Surface& other)
    : width(other.width),
      height(other.height),
      storage(other.pixels.begin(), other.pixels.end()),
      textX(other.textX),
      textY(other.textY) {
  TakeBackPixels(*this);
}

Surface& Surface::operator=(const Surface& other) {
  if (this != &other) *this = Surface(other);
  return *this;
}

Colour Palette16(int n) {
  static constexpr Colour kPalette[16] = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
  };
  return kOpaque | kPalette[n & 15];
}

void SetSurfaceSize(Surface& surface, float width, float height) {
  Reshape(surface, WholePixels(width), WholePixels(height));
}
void SetSurfaceWidth(Surface& surface, float width) { Reshape(surface, WholePixels(width), surface.height); }
void SetSurfaceHeight(Surface& surface, float height) { Reshape(surface, surface.width, WholePixels(height)); }

void FillColour(Colour* pixels, std::size_t count, Colour colour) {
  // Blocks of a known length, which compilers store a vector at a time even
  // where they leave a plain loop's stores one pixel each (GCC at -O2): the
  // background is not all zero bytes, so this is no memset.
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8)
    for (std::size_t k = 0; k < 8; ++k) pixels[i + k] = colour;
  for (; i < count; ++i) pixels[i] = colour;
}

std::uint64_t NewFrameStamp() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void ClearSurface(Surface& surface) {
  surface.frameStamp = 0;
  FillColour(surface.pixels.data(), surface.pixels.size(), kBackground);
  surface.textX = 0;
  surface.textY = 0;
}

void DrawLine(Surface& s, float fx1, float fy1, float fx2, float fy2, Colour colour) {
  s.frameStamp = 0;
  if (!Finite(fx1, fy1, fx2, fy2) || s.width == 0 || s.height == 0) return;
  double x1 = fx1, y1 = fy1, x2 = fx2, y2 = fy2;
  // Clip a pixel beyond each edge so that cut ends fall outside the image.
  if (!ClipSegment(x1, y1, x2, y2, -1.0, -1.0, s.width + 1.0, s.height + 1.0)) return;
  const int px1 = PixelOf(x1, -2, s.width + 1), py1 = PixelOf(y1, -2, s.height + 1);
  const int px2 = PixelOf(x2, -2, s.width + 1), py2 = PixelOf(y2, -2, s.height + 1);
  const int dx = px2 - px1, dy = py2 - py1;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i < steps; ++i) {
    // Round the minor coordinate to the nearest pixel, halves away from the start.
    const int x = px1 + static_cast<int>((2LL * i * dx + (dx >= 0 ? steps : -steps)) / (2LL * steps));
    const int y = py1 + static_cast<int>((2LL * i * dy + (dy >= 0 ? steps : -steps)) / (2LL * steps));
    if (x >= 0 && x < s.width && y >= 0 && y < s.height) s.At(x, y) = colour;
  }
}

void FillBox(Surface& s, float x1, float y1, float x2, float y2, Colour colour) {
  if (!Finite(x1, y1, x2, y2)) return;
  const int left = PixelOf(std::min(x1, x2), -1, s.width), right = PixelOf(std::max(x1, x2), -1, s.width);
  const int top = PixelOf(std::min(y1, y2), -1, s.height), bottom = PixelOf(std::max(y1, y2), -1, s.height);
  FillPixels(s, left, top, right, bottom, colour);
}

void DrawBox(Surface& s, float x1, float y1, float x2, float y2, Colour colour) {
  if (!Finite(x1, y1, x2, y2)) return;
  const int left = PixelOf(std::min(x1, x2), -1, s.width), right = PixelOf(std::max(x1, x2), -1, s.width);
  const int top = PixelOf(std::min(y1, y2), -1, s.height), bottom = PixelOf(std::max(y1, y2), -1, s.height);
  FillPixels(s, left, top, right, top, colour);
  FillPixels(s, left, bottom, right, bottom, colour);
  FillPixels(s, left, top, left, bottom, colour);
  FillPixels(s, right, top, right, bottom, colour);
}

void PlotPoint(Surface& s, float x, float y, Colour colour) {
  s.frameStamp = 0;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const int px = PixelOf(x, -1, s.width), py = PixelOf(y, -1, s.height);
  if (px >= 0 && px < s.width && py >= 0 && py < s.height) s.At(px, py) = colour;
}

Colour BlendColour(Colour under, Colour over, unsigned alpha) {
  Colour out = kOpaque;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    out |= ((b * alpha + a * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

void SetTextPosition(Surface& surface, float x, float y) {
  surface.textX = x;
  surface.textY = y;
}
