#pragma once
// MarchRay for several rays from one start point at once, one ray per vector
// lane. Each lane does MarchRay's own arithmetic in the same order, so its
// result is MarchRay's to the bit; the rays that a lane cannot follow that way
// are left for MarchRay itself.
#include <cstdint>

#include "render/RayMarch.h"

inline constexpr int kRayBatch = 8;

struct RayBatch {
  int count = 0;  // lanes in use, 1 to kRayBatch
  alignas(32) double angle[kRayBatch];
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

// Marches every lane in use from (startX, startY). Left for MarchRay: all lanes
// unless both cell sizes are kLoadedTileSize and the start rounds into 32 bits;
// a lane whose angle lies outside 0..2pi or is exactly pi (where a step has
// more than two boundaries to try); a lane whose point leaves the 32-bit range.
void MarchRayBatch(double startX, double startY, RayBatch& batch);
