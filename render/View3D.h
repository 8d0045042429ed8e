#pragma once
// The first-person view: one ray per pixel column across the field of view,
// each marched through the grid from the pose and drawn as a shaded wall slice.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "render/Angles.h"
#include "render/RayMarch.h"
#include "render/WallColumn.h"
#include "render/KernelScratch.h"
#include "world/World.h"

struct ViewKernels;

// What one column's ray computed. A step that failed leaves the fields after it unset.
struct FirstPersonRay {
  double angle = 0;
  bool marched = false;  // false: the march failed, nothing else is set
  MarchResult march;
  double distance = 0;
  bool drawn = false;  // false: no slice (outside the grid, or the slice failed)
  WallSlice slice{};
};

// The angles of a frame's rays: column c looks along
// NormaliseAngle(firstAngle + step * c), for c from 0 to rays - 1.
struct RayFan {
  double firstAngle = 0;
  double step = 0;
  std::size_t rays = 0;
  double AngleOf(std::size_t column) const {
    return NormaliseAngle(firstAngle + step * static_cast<std::int32_t>(column));
  }
};

// The rows each pixel column of the surface covers (RowsOf its slice) and
// their colour; a column with no rows is background from top to bottom.
struct ColumnSpans {
  std::vector<std::int32_t> top;
  std::vector<std::uint32_t> rows;
  std::vector<Colour> colour;
};

// The spans of a frame drawn into memory a display lent, under the stamp it
// was given, so that the next frame drawn there knows what the memory holds.
struct StampedSpans {
  std::uint64_t stamp = 0;
  int height = 0;  // the width is that of the spans
  ColumnSpans spans;
};

// One frame's results: the rays, column 0 to width inclusive, for those who
// read them (a frame drawn for its pixels alone does without), and the spans
// the image is drawn from. The kernels' scratch space rides along so that
// drawing allocates nothing after the first frame of a size. The last frames
// drawn into lent memory are kept, one for each of the display's images.
struct FirstPersonFrame {
  bool keepRays = true;
  std::vector<FirstPersonRay> rays;
  ColumnSpans spans;
  KernelScratch scratch;
  std::array<StampedSpans, 3> stamped;
};

// The two steps of a frame that have fast forms, one type each for the
// reference and every fast form: the columns (march, slice and span of every
// ray of the fan from the eye's point through the grid; `rays` receives each
// ray unless it is null) and the fill of the image from the spans. Where
// `held` is not null, the surface holds the image of those spans already, and
// a fill may leave alone the pixels that stay the same.
using ColumnsKernel = void(const CellGrid& grid, const Pose& eye, const Surface& surface, const RayFan& fan,
                           FirstPersonRay* rays, ColumnSpans& spans, KernelScratch& scratch);
using RowsKernel = void(Surface& surface, const ColumnSpans& spans, const ColumnSpans* held, KernelScratch& scratch);

// The steps of one column, in the order the view takes them: the march and the
// distance to its end point; the slice, where the march stopped inside the
// grid; the rows the slice covers, for a column of the surface.
FirstPersonRay MarchColumn(const CellGrid& grid, const Pose& eye, double angle);
void SliceColumn(const CellGrid& grid, FirstPersonRay& ray, double surfaceHeight);
void PutSpan(const FirstPersonRay& ray, std::size_t column, const Surface& surface, ColumnSpans& spans);
// The steps after the march: the slice and the span, and the ray kept in
// `rays` unless it is null.
void FinishColumn(const CellGrid& grid, const Surface& surface, std::size_t column, FirstPersonRay ray,
                  FirstPersonRay* rays, ColumnSpans& spans);

// Every column of the fan, one after the other.
ColumnsKernel ViewColumns;

// Marches every column's ray from the eye through the grid and works out its
// slice and span, without drawing; with the kernels chosen for this
// processor, or with the given ones.
void ComputeView3D(const Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame);
void ComputeView3D(const Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame,
                   const ViewKernels& kernels);
// Clears the surface and draws the frame; the pixels are exactly those of
// ClearSurface followed by DrawWallColumn for every drawn ray. A surface in
// lent memory is stamped, and where its stamp says it holds one of the frame's
// last images, only the rows that differ from it are written.
void DrawView3D(Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame);
void DrawView3D(Surface& surface, const CellGrid& grid, const Pose& eye, FirstPersonFrame& frame,
                const ViewKernels& kernels);
// With a frame of its own that keeps no rays, for a caller that wants the pixels alone.
void DrawView3D(Surface& surface, const CellGrid& grid, const Pose& eye);
