#pragma once
// Surfaces for the first-person tests, and the frame as the view's plain
// definition draws it: the surface cleared, then one line per drawn ray.
#include <cstddef>
#include <cstdint>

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
