#pragma once
// A batch of columns that the lanes slice at once, one column per vector lane
// (render/fast/LaneSlice.h): their distances and cell codes, and the slices
// and rows that each lane gives.
#include <cstdint>

#include "render/WallColumn.h"

inline constexpr int kSliceBatch = 12;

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
