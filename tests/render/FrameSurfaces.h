#pragma once
// Surfaces for the first-person tests, and the frame as the view's plain
// definition draws it: the surface cleared, then one line per drawn ray.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "render/View3D.h"
#include "render/WallColumn.h"
#include "world/World.h"

inline Surface Sized(int width, int height) {
  Surface s;
  SetSurfaceHeight(s, static_cast<float>(height));
  SetSurfaceWidth(s, static_cast<float>(width));
  return s;
}

// Memory lent to frames as a display lends its two images in turn, each still
// holding what was drawn in it two frames before, under the stamp it was
// shown with.
struct LentImages {
  std::vector<Colour> images[2];
  std::uint64_t stamps[2] = {};
  int next = 0;

  Surface Lend(int width, int height) {
    Surface s = Sized(width, height);
    images[next].resize(s.pixels.size(), 0xABCDEF);
    LendPixels(s, images[next].data(), stamps[next]);
    return s;
  }
  void Shown(const Surface& s) {
    stamps[next] = s.frameStamp;
    next = 1 - next;
  }
};

// What ClearSurface and one DrawWallColumn per drawn ray give.
inline Surface DrawnColumnByColumn(const CellGrid& grid, int width, int height, const FirstPersonFrame& frame) {
  Surface s = Sized(width, height);
  ClearSurface(s);
  for (std::size_t column = 0; column < frame.rays.size(); ++column) {
    const FirstPersonRay& ray = frame.rays[column];
    if (ray.drawn)
      DrawWallColumn(static_cast<std::int32_t>(column), ray.distance, s, grid(ray.march.cellX, ray.march.cellY),
                     grid.tileHeight);
  }
  return s;
}
