#pragma once
// What the fast kernels keep in a frame between calls: working space, sized
// once for a surface so that later frames allocate nothing, and a cache.
#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "render/KernelScratch.h"
#include "render/fast/Batches.h"

struct FrameScratch {
  // The columns' rays in batches, with their angles and the tangents their
  // marches worked out: valid while the fan's first angle, step and number
  // of rays stay the same to the bit.
  std::vector<RayBatch> batches;
  double fanFirstAngle = 0, fanStep = 0;
  // The image is written row by row from one row kept up to date: at row y,
  // for k from changeFirst[y] up to changeFirst[y + 1], column changeColumn[k]
  // takes changeColour[k] (its slice begins there, or ends and leaves
  // background).
  std::vector<std::uint32_t> changeFirst;
  std::vector<std::uint32_t> changeColumn;
  std::vector<Colour> changeColour;
  std::vector<Colour> row;
  // Above zero at the rows that differ from what the surface held.
  std::vector<std::int32_t> rowChanged;
};

// The scratch a frame keeps, made at its first fast frame.
inline FrameScratch& ScratchOf(KernelScratch& kept) {
  if (!kept) kept.reset(new FrameScratch);
  return *kept;
}
