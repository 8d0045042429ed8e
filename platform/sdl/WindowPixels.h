#pragma once
// Surface pixels copied into a window's memory of the same 0xFFRRGGBB layout,
// where a frame cannot be drawn there directly.
#include <array>
#include <cstddef>

#include "platform/Surface.h"

// The surface's top-left width x height pixels into rows pitch bytes apart at to.
void CopyRows(const Surface& surface, int width, int height, void* to, std::size_t pitch);

struct PixelRect {
  int x, y, width, height;
  bool Empty() const { return width <= 0 || height <= 0; }
};
// What a frame of width x height at the window's top-left corner leaves of a
// window of windowWidth x windowHeight, to be shown black: to its right, and
// below it across the window's width. Between a size change and its Resize
// the window is larger than the surface.
inline std::array<PixelRect, 2> Beyond(int width, int height, int windowWidth, int windowHeight) {
  return {PixelRect{width, 0, windowWidth - width, height}, PixelRect{0, height, windowWidth, windowHeight - height}};
}
