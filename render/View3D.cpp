#include "render/View3D.h"

#include <algorithm>
#include <cmath>

#include "render/Kernels.h"
#include "world/Numbers.h"

FirstPersonRay MarchColumn(const CellGrid& grid, const Pose& eye, double angle) {
  FirstPersonRay ray;
  ray.angle = angle;
  try {
    ray.march = MarchRay(grid, eye.x, eye.y, angle);
    ray.marched = true;
  } catch (const RuntimeError&) {
    return ray;  // a point beyond 32 bits: the column stays black
  }
  const double dx = eye.x - ray.march.endX, dy = eye.y - ray.march.endY;
  ray.distance = std::sqrt(dx * dx + dy * dy);
  return ray;
}

void SliceColumn(const CellGrid& grid, FirstPersonRay& ray, double surfaceHeight) {
  if (!ray.marched || !CellGrid::Inside(ray.march.cellX, ray.march.cellY)) return;
  try {
    ray.slice =
        ComputeWallSlice(ray.distance, surfaceHeight, grid.At(ray.march.cellX, ray.march.cellY), grid.tileHeight);
    ray.drawn = true;
  } catch (const RuntimeError&) {
    // a zero-height surface or an overflowing height: this column is passed over
  }
}

// The last ray lies one pixel beyond the right edge and covers nothing.
void PutSpan(const FirstPersonRay& ray, std::size_t column, const Surface& surface, ColumnSpans& spans) {
  if (!ray.drawn || column >= static_cast<std::size_t>(surface.width)) return;
  const SliceRows rows = RowsOf(ray.slice, surface.height);
  spans.top[column] = rows.top;
  spans.rows[column] = rows.count;
  spans.colour[column] = ray.slice.colour;
}

void FinishColumn(const CellGrid& grid, const Surface& surface, std::size_t column, FirstPersonRay ray,
                  FirstPersonRay* rays, ColumnSpans& spans) {
  SliceColumn(grid, ray, SurfaceHeight(surface));
  PutSpan(ray, column, surface, spans);
  if (rays) rays[column] = ray;
}

void ViewColumns(const CellGrid& grid, const Pose& eye, const Surface& surface, const RayFan& fan,
                 FirstPersonRay* rays, ColumnSpans& spans, KernelScratch&) {
  for (std::size_t column = 0; column < fan.rays; ++column)
    FinishColumn(grid, surface, column, MarchColumn(grid, eye, fan.AngleOf(column)), rays, spans);
}

void ComputeView3D(const Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame,
                   const ViewKernels& kernels) {
  const std::int32_t width = RoundToInt32(SurfaceWidth(surface));
  // A surface of no width has no angle step: no ray is cast.
  const RayFan fan{eye.angle - FieldOfView / 2, FieldOfView / width,
                   width == 0 ? 0 : static_cast<std::size_t>(width) + 1};
  frame.rays.resize(frame.keepRays ? fan.rays : 0);
  const auto columns = static_cast<std::size_t>(surface.width);
  frame.spans.top.assign(columns, 0);
  frame.spans.rows.assign(columns, 0);
  frame.spans.colour.assign(columns, kBackground);
  kernels.columns(grid, eye, surface, fan, frame.keepRays ? frame.rays.data() : nullptr, frame.spans, frame.scratch);
}

void ComputeView3D(const Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame) {
  ComputeView3D(surface, grid, eye, frame, ChosenKernels());
}

// The image is written in memory order, clearing and drawing together, from
// the spans: the same pixels as clearing it and drawing each slice's line.
namespace {

// The spans of the frame the surface's lent memory holds, if the frame drew it.
const ColumnSpans* HeldSpans(const Surface& surface, const FirstPersonFrame& frame) {
  for (const StampedSpans& kept : frame.stamped)
    if (kept.stamp != 0 && kept.stamp == surface.frameStamp && kept.height == surface.height &&
        kept.spans.top.size() == static_cast<std::size_t>(surface.width))
      return &kept.spans;
  return nullptr;
}

// Stamps a surface in lent memory and keeps the frame's spans under the stamp,
// in place of the oldest: a display shows its images in turn.
void StampDrawnFrame(Surface& surface, FirstPersonFrame& frame) {
  surface.frameStamp = 0;
  if (!PixelsLent(surface)) return;
  StampedSpans& kept = *std::min_element(frame.stamped.begin(), frame.stamped.end(),
                                         [](const StampedSpans& a, const StampedSpans& b) { return a.stamp < b.stamp; });
  kept.stamp = surface.frameStamp = NewFrameStamp();
  kept.height = surface.height;
  kept.spans = frame.spans;  // into the room the last frames left: no allocation
}

}  // namespace

void DrawView3D(Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame,
                const ViewKernels& kernels) {
  ComputeView3D(surface, grid, eye, frame, kernels);
  kernels.fillRows(surface, frame.spans, HeldSpans(surface, frame), frame.scratch);
  StampDrawnFrame(surface, frame);
  surface.textX = 0;
  surface.textY = 0;
}

void DrawView3D(Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame) {
  DrawView3D(surface, grid, eye, frame, ChosenKernels());
}

void DrawView3D(Surface& surface, const CellGrid& grid, const Pose& eye) {
  static FirstPersonFrame frame = [] {
    FirstPersonFrame pixelsOnly;
    pixelsOnly.keepRays = false;
    return pixelsOnly;
  }();
  DrawView3D(surface, grid, eye, frame);
}
