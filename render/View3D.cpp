#include "render/View3D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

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

// A slice that ComputeWallSliceBatch left, with its rows and colour; kept in
// `ray` unless that is null.
void SliceAlone(double surfaceHeight, double distance, std::uint8_t cellCode, FirstPersonRay* ray,
                std::int32_t& top, std::uint32_t& rows, Colour& colour) {
  try {
    const WallSlice slice = ComputeWallSlice(distance, surfaceHeight, cellCode);
    SpanOf(slice, static_cast<int>(surfaceHeight), top, rows);
    colour = slice.colour;
    if (ray) {
      ray->slice = slice;
      ray->drawn = true;
    }
  } catch (const RuntimeError&) {
    // a zero-height surface or an overflowing height: this column is passed over
  }
}

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Column c looks along firstAngle + step * c. The batches keep the angles of
// the last frame, and the tangents their marches worked out, for as long as
// the fan stays the same.
void AimBatches(double firstAngle, double step, std::size_t rayCount, FirstPersonFrame& frame) {
  const std::size_t batchCount = (rayCount + kRayBatch - 1) / kRayBatch;
  if (frame.batches.size() == batchCount && Same(frame.fanFirstAngle, firstAngle) && Same(frame.fanStep, step)) return;
  frame.batches.assign(batchCount, RayBatch{});
  frame.fanFirstAngle = firstAngle;
  frame.fanStep = step;
  for (std::size_t k = 0; k < batchCount; ++k) {
    RayBatch& batch = frame.batches[k];
    const std::size_t first = k * kRayBatch;
    batch.count = static_cast<int>(std::min<std::size_t>(kRayBatch, rayCount - first));
    for (int lane = 0; lane < batch.count; ++lane)
      batch.angle[lane] = NormaliseAngle(firstAngle + step * static_cast<std::int32_t>(first + lane));
  }
}

// The march and distance of the batch of columns from `first` on, and what
// their slices are worked out from. `rays` is where the columns' rays are
// kept, or null.
void MarchColumns(const RayStart& start, std::int32_t first, RayBatch& marches, FirstPersonRay* rays,
                  SliceBatch& slices, bool* inside) {
  MarchRayBatch(start, marches);
  for (int lane = 0; lane < marches.count; ++lane) {
    std::int32_t cellX, cellY;
    if (marches.marched[lane] != 0) {
      cellX = static_cast<std::int32_t>(marches.cellX[lane]);
      cellY = static_cast<std::int32_t>(marches.cellY[lane]);
      slices.distance[lane] = marches.distance[lane];
      inside[lane] = CellGrid::Inside(cellX, cellY);
      if (rays) rays[first + lane] = {marches.angle[lane], true, marches.Result(lane), marches.distance[lane], false, {}};
    } else {
      FirstPersonRay ray{marches.angle[lane], false, {}, 0, false, {}};
      MarchAlone(ray);
      const double dx = PlayerX - ray.march.endX, dy = PlayerY - ray.march.endY;
      ray.distance = ray.marched ? std::sqrt(dx * dx + dy * dy) : 0;
      cellX = ray.march.cellX;
      cellY = ray.march.cellY;
      slices.distance[lane] = ray.distance;
      inside[lane] = ray.marched && CellGrid::Inside(cellX, cellY);
      if (rays) rays[first + lane] = ray;
    }
    slices.cellCode[lane] = inside[lane] ? Map.At(cellX, cellY) : 0;
  }
}

// The slices and rows of the columns MarchColumns marched.
void SliceColumns(const Surface& surface, std::int32_t first, SliceBatch& slices, const bool* inside,
                  FirstPersonRay* rays, FirstPersonFrame& frame) {
  ComputeWallSliceBatch(SurfaceHeight(surface), slices);
  // Held here: a store through one of these could otherwise be taken to
  // change where the others point.
  std::int32_t* const spanTop = frame.spanTop.data();
  std::uint32_t* const spanRows = frame.spanRows.data();
  Colour* const spanColour = frame.spanColour.data();
  for (int lane = 0; lane < slices.count; ++lane) {
    const std::int32_t column = first + lane;
    std::int32_t top = 0;
    std::uint32_t rows = 0;
    Colour colour = kBackground;
    if (inside[lane] && slices.sliced[lane]) {
      rows = static_cast<std::uint32_t>(slices.rows[lane]);
      top = rows == 0 ? 0 : static_cast<std::int32_t>(slices.firstRow[lane]);
      colour = ShadeColour(static_cast<std::int32_t>(slices.shade[lane]), slices.cellCode[lane]);
      if (rays) {
        rays[column].slice = slices.Slice(lane);
        rays[column].drawn = true;
      }
    } else if (inside[lane]) {
      SliceAlone(SurfaceHeight(surface), slices.distance[lane], slices.cellCode[lane], rays ? &rays[column] : nullptr,
                 top, rows, colour);
    }
    if (column >= surface.width) continue;  // the last ray lies beyond the right edge
    spanTop[column] = top;
    spanRows[column] = rows;
    spanColour[column] = colour;
  }
}

// Neighbouring columns often change in the same row, so the counting sort
// below keeps the current row's tally in a register and writes it once the
// row changes, rather than adding to memory column by column, where every
// addition would wait for the one before.
struct RowTally {
  std::uint32_t* counts;
  std::int64_t row = -1;
  std::uint32_t run = 0;
  void Add(std::int64_t y) {
    if (y != row) {
      Flush();
      row = y;
    }
    ++run;
  }
  void Flush() {
    if (run != 0) counts[row] += run;
    run = 0;
  }
};

// Hands out the places of one row after another in the same way.
struct RowPlaces {
  std::uint32_t* next;
  std::int64_t row = -1;
  std::uint32_t place = 0;
  std::uint32_t Take(std::int64_t y) {
    if (y != row) {
      Flush();
      row = y;
      place = next[y];
    }
    return place++;
  }
  void Flush() {
    if (row >= 0) next[row] = place;
  }
};

// Groups neighbouring columns with the same span into runs: the same rows
// and colour (a slice's height decides its shade, so neighbours often agree).
// A run begins and ends its spans together, as one change each.
std::size_t FindRuns(FirstPersonFrame& frame, int width) {
  frame.runColumn.resize(static_cast<std::size_t>(width));
  frame.runWidth.resize(static_cast<std::size_t>(width));
  const std::int32_t* top = frame.spanTop.data();
  const std::uint32_t* rows = frame.spanRows.data();
  const Colour* colour = frame.spanColour.data();
  std::size_t runs = 0;
  for (int x = 0; x < width;) {
    if (rows[x] == 0) {
      ++x;
      continue;
    }
    int next = x + 1;
    while (next < width && top[next] == top[x] && rows[next] == rows[x] && colour[next] == colour[x]) ++next;
    frame.runColumn[runs] = static_cast<std::uint32_t>(x);
    frame.runWidth[runs] = static_cast<std::uint32_t>(next - x);
    ++runs;
    x = next;
  }
  return runs;
}

// Sorts the two ends of every run's spans by row (a counting sort), so that
// each row finds the columns that change there without looking at the others.
void SortChanges(FirstPersonFrame& frame, int width, int height) {
  const std::size_t runs = FindRuns(frame, width);
  std::vector<std::uint32_t>& first = frame.changeFirst;
  first.assign(static_cast<std::size_t>(height) + 2, 0);
  // Sized for the most changes a surface of this width can have, so that
  // frames with more runs than the last allocate nothing.
  const std::size_t most = 2 * static_cast<std::size_t>(width);
  frame.changeColumn.resize(most);
  frame.changeWidth.resize(most);
  frame.changeColour.resize(most);
  frame.changeColoured.resize(most);
  const std::uint32_t* runColumn = frame.runColumn.data();
  const auto top = [&frame, runColumn](std::size_t r) { return frame.spanTop[runColumn[r]]; };
  const auto end = [&frame, runColumn](std::size_t r) {
    return static_cast<std::int64_t>(frame.spanTop[runColumn[r]]) + frame.spanRows[runColumn[r]];
  };
  // Counted at index row + 2, so that after the prefix sums first[row + 1] is
  // where the row's changes go and, once placed, where the next row's begin.
  RowTally tops{first.data() + 2}, ends{first.data() + 2};
  for (std::size_t r = 0; r < runs; ++r) {
    tops.Add(top(r));
    if (end(r) < height) ends.Add(end(r));
  }
  tops.Flush();
  ends.Flush();
  for (std::size_t y = 2; y < first.size(); ++y) first[y] += first[y - 1];
  // Tops and ends in turn, as a top and an end may fall in the same row.
  const auto place = [&frame](std::uint32_t k, std::uint32_t column, std::uint32_t columns, Colour colour,
                              std::int32_t coloured) {
    frame.changeColumn[k] = column;
    frame.changeWidth[k] = columns;
    frame.changeColour[k] = colour;
    frame.changeColoured[k] = coloured;
  };
  RowPlaces places{first.data() + 1};
  for (std::size_t r = 0; r < runs; ++r) {
    const Colour colour = frame.spanColour[runColumn[r]];
    const auto columns = static_cast<std::int32_t>(frame.runWidth[r]);
    place(places.Take(top(r)), runColumn[r], frame.runWidth[r], colour, colour != kBackground ? columns : 0);
  }
  places.Flush();
  places = RowPlaces{first.data() + 1};
  for (std::size_t r = 0; r < runs; ++r) {
    if (end(r) >= height) continue;
    const Colour colour = frame.spanColour[runColumn[r]];
    const auto columns = static_cast<std::int32_t>(frame.runWidth[r]);
    place(places.Take(end(r)), runColumn[r], frame.runWidth[r], kBackground, colour != kBackground ? -columns : 0);
  }
  places.Flush();
}

// Copies the row at `first` into the `copies` rows below it. The string copy
// pays for itself on runs of at least kFewRows rows, and only for narrow rows:
// on wide ones it was measured slower than copying row by row.
constexpr std::size_t kFewRows = 8;
constexpr std::size_t kRowBytesForStrings = 4096;

void RepeatRow(Colour* first, std::size_t width, std::size_t copies) {
  const std::size_t rowBytes = width * sizeof(Colour);
#if defined(__x86_64__)
  if (copies >= kFewRows && rowBytes <= kRowBytesForStrings) {
    // rep movsb copies byte by byte upward, so a copy that starts one row
    // below its source repeats that row; the processor still moves whole lines.
    void* to = first + width;
    const void* from = first;
    std::size_t bytes = copies * rowBytes;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(bytes) : : "memory");
    return;
  }
#endif
  for (std::size_t k = 1; k <= copies; ++k) std::memcpy(first + k * width, first, rowBytes);
}

// One pass over the image in memory order, clearing and drawing together: a
// row differs from the one above only where a span begins or ends. Runs of
// rows that no span touches are cleared as one block, and a run of rows where
// no span begins or ends is the first of them repeated.
void FillRows(Surface& surface, FirstPersonFrame& frame) {
  static_assert(kBackground == 0, "blank rows are cleared with memset");
  const int width = surface.width, height = surface.height;
  if (width == 0 || height == 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Colour);
  SortChanges(frame, width, height);
  frame.row.assign(static_cast<std::size_t>(width), kBackground);
  Colour* row = frame.row.data();
  Colour* out = surface.pixels.data();
  const std::uint32_t* changeFirst = frame.changeFirst.data();
  int coloured = 0;  // pixels of the row that are not background
  int blankFrom = 0;  // the first row of the run of blank rows not yet cleared
  for (int y = 0; y < height;) {
    for (std::uint32_t k = changeFirst[y]; k < changeFirst[y + 1]; ++k) {
      std::fill_n(row + frame.changeColumn[k], frame.changeWidth[k], frame.changeColour[k]);
      coloured += frame.changeColoured[k];
    }
    if (coloured == 0) {
      ++y;
      continue;
    }
    if (y > blankFrom) std::memset(out + static_cast<std::size_t>(blankFrom) * width, 0, (y - blankFrom) * rowBytes);
    int same = y + 1;  // the rows up to here are all this one
    while (same < height && changeFirst[same] == changeFirst[same + 1]) ++same;
    Colour* first = out + static_cast<std::size_t>(y) * width;
    std::memcpy(first, row, rowBytes);
    RepeatRow(first, static_cast<std::size_t>(width), static_cast<std::size_t>(same - y - 1));
    blankFrom = y = same;
  }
  if (height > blankFrom)
    std::memset(out + static_cast<std::size_t>(blankFrom) * width, 0, (height - blankFrom) * rowBytes);
}

}  // namespace

void ComputeView3D(const Surface& surface, FirstPersonFrame& frame) {
  const std::int32_t width = RoundToInt32(SurfaceWidth(surface));
  // A surface of no width has no angle step: no ray is cast.
  const auto rayCount = width == 0 ? 0 : static_cast<std::size_t>(width) + 1;
  frame.rays.resize(frame.keepRays ? rayCount : 0);
  FirstPersonRay* rays = frame.keepRays ? frame.rays.data() : nullptr;
  const auto columns = static_cast<std::size_t>(surface.width);
  frame.spanTop.assign(columns, 0);
  frame.spanRows.assign(columns, 0);
  frame.spanColour.assign(columns, kBackground);
  AimBatches(PlayerAngle - FieldOfView / 2, FieldOfView / width, rayCount, frame);
  const RayStart start = StartRays(PlayerX, PlayerY);
  static_assert(kSliceBatch == kRayBatch);
  for (std::size_t k = 0; k < frame.batches.size(); ++k) {
    const auto first = static_cast<std::int32_t>(k * kRayBatch);
    SliceBatch slices;
    slices.count = frame.batches[k].count;
    bool inside[kRayBatch];
    MarchColumns(start, first, frame.batches[k], rays, slices, inside);
    SliceColumns(surface, first, slices, inside, rays, frame);
  }
}

void DrawView3D(Surface& surface, FirstPersonFrame& frame) {
  ComputeView3D(surface, frame);
  FillRows(surface, frame);
  surface.textX = 0;
  surface.textY = 0;
}

void DrawView3D(Surface& surface) {
  static FirstPersonFrame frame = [] {
    FirstPersonFrame pixelsOnly;
    pixelsOnly.keepRays = false;
    return pixelsOnly;
  }();
  DrawView3D(surface, frame);
}
