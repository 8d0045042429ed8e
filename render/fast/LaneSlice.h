#pragma once
// ComputeWallSlice for a batch of columns, kLanes to a vector, with the rows
// that each slice's line covers. Each lane does the scalar arithmetic in the
// same order, so its slice is ComputeWallSlice's to the bit; a column for
// which that would raise is left for ComputeWallSlice.
#include "render/fast/Lanes.h"
#include "render/fast/Batches.h"

namespace lanes {
namespace {

// The largest surface height for which row numbers stay exact as floats.
constexpr double kMaxRows = 1 << 24;

template <int kLanes>
struct Slicer {
  using Lanes = typename Types<kLanes>::Lanes;
  using Mask = typename Types<kLanes>::Mask;

  LANES_INLINE static void Slice(double surfaceHeight, double tileHeight, SliceBatch& batch, int first) {
    const Lanes distance = Load<Lanes>(batch.distance + first);
    const Lanes rowsHigh = Broadcast<Lanes>(surfaceHeight);
    // The view's distances are never negative, so |distance| is distance itself.
    const Lanes scaled = distance == 0 ? rowsHigh : (rowsHigh / distance) * tileHeight;
    const Mask fits = RoundsInto32Bits(scaled) & (distance >= 0);
    Lanes height = Round(scaled, fits);
    height = rowsHigh < height ? Round(rowsHigh) : height;
    const Lanes shade = Round((height / rowsHigh) * 255);
    const Lanes top = (rowsHigh - height) / 2, bottom = top + height;
    // DrawLine takes float coordinates and sets the rows from the one holding
    // the top down to the one before the row holding the bottom.
    const Lanes from = Floor(ThroughFloat(top)), to = Floor(ThroughFloat(bottom));
    const Lanes firstRow = from > 0.0 ? from : 0.0, lastRow = to < rowsHigh ? to : rowsHigh;
    Store(batch.height + first, height);
    Store(batch.shade + first, shade);
    Store(batch.top + first, top);
    Store(batch.bottom + first, bottom);
    const Mask someRows = lastRow > firstRow;
    Store(batch.firstRow + first, someRows ? firstRow : 0.0);
    Store(batch.rows + first, someRows ? lastRow - firstRow : 0.0);
    Store(batch.sliced + first, fits);
  }

  LANES_INLINE static void SliceAll(double surfaceHeight, double tileHeight, SliceBatch& batch) {
    for (int first = 0; first < kSliceBatch; first += kLanes) Slice(surfaceHeight, tileHeight, batch, first);
  }
};

// Slices every lane in use on a surface of the given height (a whole number of
// pixels), for cells tileHeight world units high. Left for ComputeWallSlice:
// every lane of a surface with no height, and a lane whose height does not fit
// 32 bits.
template <int kLanes>
LANES_INLINE void SliceBatchOf(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch) {
  for (int lane = batch.count; lane < kSliceBatch; ++lane) batch.distance[lane] = 0;
  if (!(surfaceHeight > 0 && surfaceHeight <= kMaxRows)) {
    for (std::int64_t& sliced : batch.sliced) sliced = 0;
    return;
  }
  Slicer<kLanes>::SliceAll(surfaceHeight, tileHeight, batch);
}

}  // namespace
}  // namespace lanes
