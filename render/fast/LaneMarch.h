#pragma once
// MarchRay for a batch of kRayBatch rays from one start point, kLanes to a
// vector: the passes of MarchSteps, and the batch's results.
#include <cstring>

#include "render/fast/LaneSteps.h"

namespace lanes {
namespace {

template <int kLanes>
struct Marcher : MarchSteps<kLanes> {
  using Base = MarchSteps<kLanes>;
  using typename Base::Lanes;
  using typename Base::Mask;
  using typename Base::Group;
  using Base::kGroups;
  using Base::Begin;
  using Base::EdgeColour;
  using Base::End;
  using Base::GetOfAngle;

  // Many rays end at their first step, often without needing tan(angle);
  // the rays that go on are likely to need it and get it at once. Then every
  // step until no lane is active.
  template <Reach kReach>
  LANES_INLINE static void MarchFrom(const RayStart& start, Group (&groups)[kGroups]) {
    int active = 0;
    for (Group& g : groups) {
      Base::template Step<kReach>(g, start, true);
      GetOfAngle(g, g.active);
      active += Count(g.active);
    }
    for (int steps = 1; steps < MaxRaySteps && active > 0; ++steps)
      for (Group& g : groups)
        if (Any(g.active)) active -= Base::template Step<kReach>(g, start, false);
  }

  LANES_INLINE static void Finish(Group& g, const RayStart& start, RayBatch& batch, int first) {
    // The lanes that this march did not take never had their tan(angle).
    const Mask taken = g.resultMarched | g.active;
    Store(batch.ofAngle + first, g.ofAngle);
    Store(batch.haveOfAngle + first, g.haveOfAngle & taken);
    if (All(g.active)) {
      // Every ray went all its steps: its result is where it is now.
      StoreResult(batch, first, start, g.endX, g.endY, g.cellX, g.cellY, g.offsetX, g.offsetY, EdgeColour(g), Mask{},
                  ~Mask{});
      return;
    }
    if (Any(g.active)) End(g, g.active, g.endX, g.endY, Mask{});
    StoreResult(batch, first, start, g.resultEndX, g.resultEndY, g.resultCellX, g.resultCellY, g.resultOffsetX,
                g.resultOffsetY, g.resultColour, g.resultHit, g.resultMarched);
  }

  // A group's results, field by field of MarchResult, and the distance from
  // the start to each end point. (Taken field by field: a record of them
  // would be copied through memory on the way.)
  LANES_INLINE static void StoreResult(RayBatch& batch, int first, const RayStart& start, const Lanes& endX,
                                       const Lanes& endY, const Lanes& cellX, const Lanes& cellY,
                                       const Lanes& offsetX, const Lanes& offsetY, const Mask& colour,
                                       const Mask& hit, const Mask& marched) {
    const Lanes dx = Broadcast<Lanes>(start.x) - endX, dy = Broadcast<Lanes>(start.y) - endY;
    Store(batch.distance + first, SquareRoot(dx * dx + dy * dy));
    Store(batch.endX + first, endX);
    Store(batch.endY + first, endY);
    Store(batch.cellX + first, cellX);
    Store(batch.cellY + first, cellY);
    Store(batch.offsetX + first, offsetX);
    Store(batch.offsetY + first, offsetY);
    Store(batch.caseColour + first, colour);
    Store(batch.hit + first, hit);
    Store(batch.marched + first, marched);
  }

  LANES_INLINE static void March(const RayStart& start, RayBatch& batch) {
    Group groups[kGroups];
    for (int g = 0; g < kGroups; ++g) Begin(groups[g], batch, g * kLanes, start);
    // From a cell at least MaxRaySteps cells inside the edge, 16 steps of one
    // cell each stay inside the grid; from any cell of the grid, their points
    // stay far inside 32 bits.
    const auto inner = [](double cell) { return cell >= MaxRaySteps && cell < kGridSize - MaxRaySteps; };
    if (inner(start.cellX) && inner(start.cellY)) MarchFrom<Reach::kInterior>(start, groups);
    else if (!start.outside) MarchFrom<Reach::kGrid>(start, groups);
    else MarchFrom<Reach::kAnywhere>(start, groups);
    for (int g = 0; g < kGroups; ++g) Finish(groups[g], start, batch, g * kLanes);
  }
};

// Marches every lane in use from the start point. Left for MarchRay: all lanes
// unless both cell sizes are kLoadedTileSize and the start rounds into 32 bits;
// a lane whose angle lies outside 0..2pi or is exactly pi (where a step has
// more than two boundaries to try); a lane whose point leaves the 32-bit range.
template <int kLanes>
LANES_INLINE void MarchRayBatch(const RayStart& start, RayBatch& batch) {
  std::memset(batch.marched, 0, sizeof batch.marched);
  for (int lane = batch.count; lane < kRayBatch; ++lane) batch.angle[lane] = 0;
  if (!start.usable) return;
  // Every ray's first step tries the top or bottom edge, which takes this
  // tangent; 0 in the lanes not in use.
  using Lanes = typename Types<kLanes>::Lanes;
  using Mask = typename Types<kLanes>::Mask;
  for (int first = 0; first < kRayBatch; first += kLanes) {
    const Mask inUse = LanesBelow<Mask>(batch.count - first);
    const Mask have = (Load<Mask>(batch.haveOfComplement + first) != 0) & inUse;
    if (All(have)) continue;
    const Lanes found = TangentOf<kLanes>(Broadcast<Lanes>(kHalfPi) - Load<Lanes>(batch.angle + first), ~have & inUse);
    Store(batch.ofComplement + first, Select(have, Load<Lanes>(batch.ofComplement + first), Select(inUse, found, Lanes{})));
    Store(batch.haveOfComplement + first, inUse & 1);
  }
  Marcher<kLanes>::March(start, batch);
}

}  // namespace
}  // namespace lanes
