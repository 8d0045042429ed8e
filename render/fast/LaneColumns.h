#pragma once
// The first-person columns in batches of kRayBatch, each batch marched and
// sliced in lanes. A column the lanes leave takes the reference steps of
// View3D.cpp, so that every column is what those steps give.
#include <algorithm>
#include <bit>
#include <cstddef>

#include "render/View3D.h"
#include "render/fast/FrameScratch.h"
#include "render/fast/LaneMarch.h"
#include "render/fast/LaneSlice.h"

namespace lanes {
namespace {

bool Same(double a, double b) { return __builtin_bit_cast(std::uint64_t, a) == __builtin_bit_cast(std::uint64_t, b); }

// The batches keep the angles of the last frame, and the tangents their
// marches worked out, for as long as the fan stays the same.
inline void AimBatches(const RayFan& fan, FrameScratch& scratch) {
  const std::size_t batchCount = (fan.rays + kRayBatch - 1) / kRayBatch;
  if (scratch.batches.size() == batchCount && Same(scratch.fanFirstAngle, fan.firstAngle) &&
      Same(scratch.fanStep, fan.step))
    return;
  scratch.batches.assign(batchCount, RayBatch{});
  scratch.fanFirstAngle = fan.firstAngle;
  scratch.fanStep = fan.step;
  for (std::size_t k = 0; k < batchCount; ++k) {
    RayBatch& batch = scratch.batches[k];
    const std::size_t first = k * kRayBatch;
    batch.count = static_cast<int>(std::min<std::size_t>(kRayBatch, fan.rays - first));
    for (int lane = 0; lane < batch.count; ++lane) batch.angle[lane] = fan.AngleOf(first + lane);
  }
}

// The columns of one batch, from `first` on.
template <int kLanes>
LANES_INLINE void BatchColumns(const CellGrid& grid, const Pose& eye, const Surface& surface, const RayStart& start,
                               std::size_t first, RayBatch& marches, FirstPersonRay* rays, ColumnSpans& spans) {
  MarchRayBatch<kLanes>(start, marches);
  SliceBatch slices;
  slices.count = marches.count;
  bool inside[kRayBatch];
  for (int lane = 0; lane < marches.count; ++lane) {
    const auto cellX = static_cast<std::int32_t>(marches.cellX[lane]);
    const auto cellY = static_cast<std::int32_t>(marches.cellY[lane]);
    inside[lane] = marches.marched[lane] != 0 && CellGrid::Inside(cellX, cellY);
    slices.distance[lane] = marches.marched[lane] != 0 ? marches.distance[lane] : 0;
    slices.cellCode[lane] = inside[lane] ? grid.At(cellX, cellY) : 0;
  }
  SliceBatchOf<kLanes>(SurfaceHeight(surface), grid.tileHeight, slices);
  // Held here: a store through one of these could otherwise be taken to
  // change where the others point.
  std::int32_t* const spanTop = spans.top.data();
  std::uint32_t* const spanRows = spans.rows.data();
  Colour* const spanColour = spans.colour.data();
  const auto width = static_cast<std::size_t>(surface.width);
  for (int lane = 0; lane < marches.count; ++lane) {
    const std::size_t column = first + lane;
    // Columns the lanes left take the reference steps.
    if (marches.marched[lane] == 0) {
      FinishColumn(grid, surface, column, MarchColumn(grid, eye, marches.angle[lane]), rays, spans);
      continue;
    }
    FirstPersonRay marched{marches.angle[lane], true, marches.Result(lane), marches.distance[lane], false, {}};
    if (inside[lane] && slices.sliced[lane] == 0) {
      FinishColumn(grid, surface, column, marched, rays, spans);
      continue;
    }
    if (!inside[lane]) {  // the column keeps the background
      if (rays) rays[column] = marched;
      continue;
    }
    const WallSlice slice = slices.Slice(lane);
    if (rays) {
      marched.slice = slice;
      marched.drawn = true;
      rays[column] = marched;
    }
    if (column >= width) continue;  // the last ray lies beyond the right edge
    spanTop[column] = static_cast<std::int32_t>(slices.firstRow[lane]);
    spanRows[column] = static_cast<std::uint32_t>(slices.rows[lane]);
    spanColour[column] = slice.colour;
  }
}

template <int kLanes>
LANES_INLINE void LaneColumns(const CellGrid& grid, const Pose& eye, const Surface& surface, const RayFan& fan,
                              FirstPersonRay* rays, ColumnSpans& spans, FrameScratch& scratch) {
  static_assert(kSliceBatch == kRayBatch);
  AimBatches(fan, scratch);
  const RayStart start = StartRays(grid, eye.x, eye.y);
  for (std::size_t k = 0; k < scratch.batches.size(); ++k)
    BatchColumns<kLanes>(grid, eye, surface, start, k * kRayBatch, scratch.batches[k], rays, spans);
}

}  // namespace
}  // namespace lanes
