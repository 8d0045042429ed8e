#include "render/View3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/ModRender.h"
#include "render/RayBatch.h"
#include "render/SliceBatch.h"
#include "world/Numbers.h"
#include "world/World.h"

namespace {

// A ray that MarchRayBatch left: marched on its own, exactly as written.
void MarchAlone(FirstPersonRay& ray) {
  try {
    ray.march = MarchRay(PlayerX, PlayerY, ray.angle);
    ray.marched = true;
  } catch (const RuntimeError&) {
    // a point beyond 32 bits: the column stays black
  }
}

// The rows DrawLine sets for a slice: from the pixel of its top to the pixel
// before that of its bottom, within the surface.
void SpanOf(const WallSlice& slice, int surfaceHeight, std::int32_t& top, std::uint32_t& rows) {
  top = 0;
  rows = 0;
  const double first = std::floor(static_cast<float>(slice.top));
  const double last = std::floor(static_cast<float>(slice.bottom));
  const double from = std::max(first, 0.0), to = std::min(last, static_cast<double>(surfaceHeight));
  if (to <= from) return;
  top = static_cast<std::int32_t>(from);
  rows = static_cast<std::uint32_t>(to - from);
}

// A slice that ComputeWallSliceBatch left, with its rows.
void SliceAlone(double surfaceHeight, std::uint8_t cellCode, FirstPersonRay& ray, std::int32_t& top,
                std::uint32_t& rows) {
  try {
    ray.slice = ComputeWallSlice(ray.distance, surfaceHeight, cellCode);
    ray.drawn = true;
    SpanOf(ray.slice, static_cast<int>(surfaceHeight), top, rows);
  } catch (const RuntimeError&) {
    // a zero-height surface or an overflowing height: this column is passed over
  }
}

// Where one frame's columns point: column c looks along firstAngle + step * c.
struct Fan {
  double firstAngle;
  double step;
};

// The angle, march and distance of up to kRayBatch neighbouring columns from
// `first` on, and what their slices are worked out from.
void MarchColumns(const Fan& fan, std::int32_t first, FirstPersonFrame& frame, SliceBatch& slices, bool* inside) {
  RayBatch marches;
  marches.count = slices.count;
  for (int lane = 0; lane < marches.count; ++lane)
    marches.angle[lane] = NormaliseAngle(fan.firstAngle + fan.step * (first + lane));
  MarchRayBatch(PlayerX, PlayerY, marches);
  for (int lane = 0; lane < marches.count; ++lane) {
    FirstPersonRay& ray = frame.rays[first + lane];
    ray.angle = marches.angle[lane];
    ray.marched = marches.marched[lane] != 0;
    if (ray.marched) ray.march = marches.Result(lane);
    else MarchAlone(ray);
    if (marches.marched[lane] != 0) {
      ray.distance = marches.distance[lane];
    } else {
      const double dx = PlayerX - ray.march.endX, dy = PlayerY - ray.march.endY;
      ray.distance = ray.marched ? std::sqrt(dx * dx + dy * dy) : 0;
    }
    inside[lane] = ray.marched && CellGrid::Inside(ray.march.cellX, ray.march.cellY);
    slices.distance[lane] = ray.distance;
    slices.cellCode[lane] = inside[lane] ? Map.At(ray.march.cellX, ray.march.cellY) : 0;
  }
}

// The slices and rows of the columns MarchColumns marched.
void SliceColumns(const Surface& surface, std::int32_t first, SliceBatch& slices, const bool* inside,
                  FirstPersonFrame& frame) {
  ComputeWallSliceBatch(SurfaceHeight(surface), slices);
  for (int lane = 0; lane < slices.count; ++lane) {
    FirstPersonRay& ray = frame.rays[first + lane];
    ray.drawn = false;
    ray.slice = WallSlice{};
    std::int32_t top = 0;
    std::uint32_t rows = 0;
    if (inside[lane] && slices.sliced[lane]) {
      ray.slice = slices.Slice(lane);
      ray.drawn = true;
      rows = static_cast<std::uint32_t>(slices.rows[lane]);
      top = rows == 0 ? 0 : static_cast<std::int32_t>(slices.firstRow[lane]);
    } else if (inside[lane]) {
      SliceAlone(SurfaceHeight(surface), slices.cellCode[lane], ray, top, rows);
    }
    if (first + lane >= surface.width) continue;  // the last ray lies beyond the right edge
    frame.spanTop[first + lane] = top;
    frame.spanRows[first + lane] = rows;
    frame.spanColour[first + lane] = ray.slice.colour;
  }
}

// Sorts the two ends of every span by row (a counting sort), so that each row
// finds the columns that change there without looking at the others.
void SortChanges(FirstPersonFrame& frame, int width, int height) {
  std::vector<std::uint32_t>& first = frame.changeFirst;
  first.assign(static_cast<std::size_t>(height) + 2, 0);
  frame.changeColumn.resize(2 * static_cast<std::size_t>(width));
  frame.changeColour.resize(2 * static_cast<std::size_t>(width));
  // Counted at index row + 2, so that after the prefix sums first[row + 1] is
  // where the row's changes go and, once placed, where the next row's begin.
  const auto count = [&](std::int64_t y) {
    if (y < height) ++first[static_cast<std::size_t>(y) + 2];
  };
  for (int x = 0; x < width; ++x) {
    if (frame.spanRows[x] == 0) continue;
    count(frame.spanTop[x]);
    count(static_cast<std::int64_t>(frame.spanTop[x]) + frame.spanRows[x]);
  }
  for (std::size_t y = 2; y < first.size(); ++y) first[y] += first[y - 1];
  const auto place = [&](std::int64_t y, int x, Colour colour) {
    if (y >= height) return;
    const std::uint32_t k = first[static_cast<std::size_t>(y) + 1]++;
    frame.changeColumn[k] = static_cast<std::uint32_t>(x);
    frame.changeColour[k] = colour;
  };
  for (int x = 0; x < width; ++x) {
    if (frame.spanRows[x] == 0) continue;
    place(frame.spanTop[x], x, frame.spanColour[x]);
    place(static_cast<std::int64_t>(frame.spanTop[x]) + frame.spanRows[x], x, kBackground);
  }
}

// One pass over the image in memory order, clearing and drawing together: a
// row differs from the one above only where a span begins or ends. Runs of
// rows that no span touches are cleared as one block.
void FillRows(Surface& surface, FirstPersonFrame& frame) {
  static_assert(kBackground == 0, "blank rows are cleared with memset");
  const int width = surface.width, height = surface.height;
  if (width == 0 || height == 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Colour);
  SortChanges(frame, width, height);
  frame.row.assign(static_cast<std::size_t>(width), kBackground);
  Colour* row = frame.row.data();
  Colour* out = surface.pixels.data();
  int coloured = 0;  // pixels of the row that are not background
  int blankFrom = 0;  // the first row of the run of blank rows not yet cleared
  for (int y = 0; y < height; ++y) {
    for (std::uint32_t k = frame.changeFirst[y]; k < frame.changeFirst[y + 1]; ++k) {
      Colour& pixel = row[frame.changeColumn[k]];
      coloured += (frame.changeColour[k] != kBackground) - (pixel != kBackground);
      pixel = frame.changeColour[k];
    }
    if (coloured == 0) continue;
    if (y > blankFrom) std::memset(out + static_cast<std::size_t>(blankFrom) * width, 0, (y - blankFrom) * rowBytes);
    std::memcpy(out + static_cast<std::size_t>(y) * width, row, rowBytes);
    blankFrom = y + 1;
  }
  if (height > blankFrom)
    std::memset(out + static_cast<std::size_t>(blankFrom) * width, 0, (height - blankFrom) * rowBytes);
}

}  // namespace

void ComputeView3D(const Surface& surface, FirstPersonFrame& frame) {
  const std::int32_t width = RoundToInt32(SurfaceWidth(surface));
  // A surface of no width has no angle step: no ray is cast.
  frame.rays.resize(width == 0 ? 0 : static_cast<std::size_t>(width) + 1);
  const auto columns = static_cast<std::size_t>(surface.width);
  frame.spanTop.assign(columns, 0);
  frame.spanRows.assign(columns, 0);
  frame.spanColour.assign(columns, kBackground);
  const Fan fan{PlayerAngle - FieldOfView / 2, FieldOfView / width};
  const auto rays = static_cast<std::int32_t>(frame.rays.size());
  static_assert(kSliceBatch == kRayBatch);
  for (std::int32_t first = 0; first < rays; first += kRayBatch) {
    SliceBatch slices;
    slices.count = std::min(kRayBatch, rays - first);
    bool inside[kRayBatch];
    MarchColumns(fan, first, frame, slices, inside);
    SliceColumns(surface, first, slices, inside, frame);
  }
}

void DrawView3D(Surface& surface, FirstPersonFrame& frame) {
  ComputeView3D(surface, frame);
  FillRows(surface, frame);
  surface.textX = 0;
  surface.textY = 0;
}

void DrawView3D(Surface& surface) {
  static FirstPersonFrame frame;
  DrawView3D(surface, frame);
}
