#pragma once
// The first-person view: one ray per pixel column across the field of view,
// each marched through the grid and drawn as a shaded wall slice.
#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "render/RayBatch.h"
#include "render/RayMarch.h"
#include "render/WallColumn.h"

// What one column's ray computed. A step that failed leaves the fields after it unset.
struct FirstPersonRay {
  double angle = 0;
  bool marched = false;  // false: the march failed, nothing else is set
  MarchResult march;
  double distance = 0;
  bool drawn = false;  // false: no slice (outside the grid, or the slice failed)
  WallSlice slice{};
};

// The rays of the last frame, column 0 to width inclusive, and the rows each
// column covers; kept between frames only so that drawing allocates nothing.
struct FirstPersonFrame {
  // The rays are kept for those who read them; a frame drawn for its pixels
  // alone does without.
  bool keepRays = true;
  std::vector<FirstPersonRay> rays;
  // The columns' rays in batches, kept with their angles and what the last
  // march learned of the angles' tangents: a frame with the same fan of
  // angles as the last one reuses them.
  std::vector<RayBatch> batches;
  double fanFirstAngle = 0, fanStep = 0;
  std::vector<std::int32_t> spanTop;
  std::vector<std::uint32_t> spanRows;
  std::vector<Colour> spanColour;
  // Runs of neighbouring columns with the same span: from runColumn[r], runWidth[r] columns.
  std::vector<std::uint32_t> runColumn;
  std::vector<std::uint32_t> runWidth;
  // The image is written row by row from one row kept up to date: at row y,
  // for k from changeFirst[y] up to changeFirst[y + 1], the changeWidth[k]
  // columns from changeColumn[k] on take changeColour[k] (a run's slices begin
  // there, or end and leave background), which changes the number of pixels
  // of the row that are not background by changeColoured[k].
  std::vector<std::uint32_t> changeFirst;
  std::vector<std::uint32_t> changeColumn;
  std::vector<std::uint32_t> changeWidth;
  std::vector<Colour> changeColour;
  std::vector<std::int32_t> changeColoured;
  std::vector<Colour> row;
};

// Marches every column's ray and works out its slice, without drawing.
void ComputeView3D(const Surface& surface, FirstPersonFrame& frame);
// Clears the surface and draws the frame; the pixels are exactly those of
// ClearSurface followed by DrawWallColumn for every drawn ray.
void DrawView3D(Surface& surface, FirstPersonFrame& frame);
void DrawView3D(Surface& surface);
