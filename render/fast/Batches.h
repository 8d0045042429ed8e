#pragma once
// The batches the lanes work on, one ray or column per vector lane: what each
// lane is given and what it gives back. The rays of a batch are marched at
// once from one start point (render/fast/LaneMarch.h), and the columns of a
// batch sliced at once (render/fast/LaneSlice.h).
#include <cstdint>

#include "render/RayMarch.h"
#include "render/WallColumn.h"

inline constexpr int kRayBatch = 12;

// The rays marched at once: their angles and tangents, and what each lane's
// march gives, field by field of MarchResult.
struct RayBatch {
  int count = 0;  // lanes in use, 1 to kRayBatch
  alignas(32) double angle[kRayBatch];
  // The two tangents of each lane's angle, where known. A lane's tangent is
  // worked out when the march needs it and not known yet, and is kept here, so
  // that a caller who marches the same angle again can hand it back.
  alignas(32) double ofComplement[kRayBatch];  // tan(pi/2 - angle)
  alignas(32) double ofAngle[kRayBatch];       // tan(angle)
  alignas(32) std::int64_t haveOfComplement[kRayBatch] = {};
  alignas(32) std::int64_t haveOfAngle[kRayBatch] = {};
  // What each lane's march gave, field by field of MarchResult. marched is 0
  // for a lane left for MarchRay; its other fields are then meaningless.
  alignas(32) double endX[kRayBatch];
  alignas(32) double endY[kRayBatch];
  alignas(32) double cellX[kRayBatch];
  alignas(32) double cellY[kRayBatch];
  alignas(32) double offsetX[kRayBatch];
  alignas(32) double offsetY[kRayBatch];
  alignas(32) std::int64_t caseColour[kRayBatch];
  alignas(32) std::int64_t hit[kRayBatch];
  alignas(32) std::int64_t marched[kRayBatch];
  // From the start point to the end point, as the first-person view measures it.
  alignas(32) double distance[kRayBatch];

  MarchResult Result(int lane) const {
    return {endX[lane],    endY[lane],    static_cast<std::int32_t>(cellX[lane]), static_cast<std::int32_t>(cellY[lane]),
            offsetX[lane], offsetY[lane], static_cast<Colour>(caseColour[lane]),  hit[lane] != 0};
  }
};

// Where the rays of a batch start, and the grid they march through; the same
// for every batch of a frame, so worked out once for all of them.
struct RayStart {
  const CellGrid* grid = nullptr;
  double x = 0, y = 0;
  double cellX = 0, cellY = 0;
  double offsetX = 0, offsetY = 0;
  bool usable = false;   // false: every lane is left for MarchRay
  bool outside = false;  // the start cell lies outside the grid
  bool blocked = false;  // outside, or not open floor
  // The same for the four cells beside the start cell.
  bool blockedAbove = false, blockedBelow = false, blockedLeft = false, blockedRight = false;
};
RayStart StartRays(const CellGrid& grid, double startX, double startY);

inline constexpr int kSliceBatch = 12;

// The columns sliced at once: their distances and cell codes, and the slices
// and rows that each lane gives.
struct SliceBatch {
  int count = 0;  // lanes in use, 1 to kSliceBatch
  alignas(32) double distance[kSliceBatch];
  std::uint8_t cellCode[kSliceBatch];
  // What each lane gave. sliced is 0 for a lane left for ComputeWallSlice;
  // its other fields are then meaningless.
  alignas(32) double height[kSliceBatch];
  alignas(32) double shade[kSliceBatch];
  alignas(32) double top[kSliceBatch];
  alignas(32) double bottom[kSliceBatch];
  // The rows DrawLine sets for the slice: firstRow and the rows - 1 below it,
  // within a surface surfaceHeight rows high.
  alignas(32) double firstRow[kSliceBatch];
  alignas(32) double rows[kSliceBatch];
  alignas(32) std::int64_t sliced[kSliceBatch];

  WallSlice Slice(int lane) const {
    const auto h = static_cast<std::int32_t>(height[lane]);
    return {h, ShadeColour(static_cast<std::int32_t>(shade[lane]), cellCode[lane]), top[lane], bottom[lane]};
  }
};
