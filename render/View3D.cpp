#include "render/View3D.h"

#include <algorithm>
#include <cmath>

#include "render/ModRender.h"
#include "world/Numbers.h"
#include "world/World.h"

namespace {

void MarchColumn(const Surface& surface, std::int32_t width, std::int32_t column, FirstPersonRay& ray) {
  ray = FirstPersonRay{};
  ray.angle = NormaliseAngle((PlayerAngle - FieldOfView / 2) + (FieldOfView / width) * column);
  try {
    ray.march = MarchRay(PlayerX, PlayerY, ray.angle);
    ray.marched = true;
  } catch (const RuntimeError&) {
    return;  // a point beyond 32 bits: the column stays black
  }
  const double dx = PlayerX - ray.march.endX, dy = PlayerY - ray.march.endY;
  ray.distance = std::sqrt(dx * dx + dy * dy);
  if (!CellGrid::Inside(ray.march.cellX, ray.march.cellY)) return;
  try {
    ray.slice = ComputeWallSlice(ray.distance, SurfaceHeight(surface), Map.At(ray.march.cellX, ray.march.cellY));
    ray.drawn = true;
  } catch (const RuntimeError&) {
    // a zero-height surface or an overflowing height: this column is passed over
  }
}

// The rows DrawLine sets for a slice: from the pixel of its top to the pixel
// before that of its bottom, within the surface.
void SpanOf(const FirstPersonRay& ray, int surfaceHeight, std::int32_t& top, std::uint32_t& rows) {
  top = 0;
  rows = 0;
  if (!ray.drawn) return;
  const double first = std::floor(static_cast<float>(ray.slice.top));
  const double last = std::floor(static_cast<float>(ray.slice.bottom));
  const double from = std::max(first, 0.0), to = std::min(last, static_cast<double>(surfaceHeight));
  if (to <= from) return;
  top = static_cast<std::int32_t>(from);
  rows = static_cast<std::uint32_t>(to - from);
}

// One pass over the image in memory order: clearing and drawing together.
void FillRows(Surface& surface, const FirstPersonFrame& frame) {
  const int width = surface.width;
  const std::int32_t* top = frame.spanTop.data();
  const std::uint32_t* rows = frame.spanRows.data();
  const Colour* colour = frame.spanColour.data();
  for (int y = 0; y < surface.height; ++y) {
    Colour* out = surface.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x)
      out[x] = static_cast<std::uint32_t>(y - top[x]) < rows[x] ? colour[x] : kBackground;
  }
}

}  // namespace

void ComputeView3D(const Surface& surface, FirstPersonFrame& frame) {
  const std::int32_t width = RoundToInt32(SurfaceWidth(surface));
  // A surface of no width has no angle step: no ray is cast.
  frame.rays.resize(width == 0 ? 0 : static_cast<std::size_t>(width) + 1);
  for (std::int32_t column = 0; column < static_cast<std::int32_t>(frame.rays.size()); ++column)
    MarchColumn(surface, width, column, frame.rays[column]);
}

void DrawView3D(Surface& surface, FirstPersonFrame& frame) {
  ComputeView3D(surface, frame);
  const auto columns = static_cast<std::size_t>(surface.width);
  frame.spanTop.resize(columns);
  frame.spanRows.resize(columns);
  frame.spanColour.resize(columns);
  for (std::size_t x = 0; x < columns; ++x) {
    SpanOf(frame.rays[x], surface.height, frame.spanTop[x], frame.spanRows[x]);
    frame.spanColour[x] = frame.rays[x].slice.colour;
  }
  FillRows(surface, frame);
  surface.textX = 0;
  surface.textY = 0;
}

void DrawView3D(Surface& surface) {
  static FirstPersonFrame frame;
  DrawView3D(surface, frame);
}
