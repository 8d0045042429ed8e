#pragma once
// MarchRay for a batch of kRayBatch rays from one start point, kLanes to a
// vector: the passes of MarchSteps, and the shortcuts that skip the checks a
// batch's steps cannot fail.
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
  using typename Base::Crossing;
  using Base::kGroups;
  using Base::Begin;
  using Base::EdgeColour;
  using Base::End;
  using Base::GetOfAngle;
  using Base::LeftOrRight;
  using Base::OffsetFrom;
  using Base::RemainderOfRounded;
  using Base::TopOrBottom;


  // What a step changes.
  struct Moving {
    Lanes offsetX, offsetY, endX, endY, cellX, cellY;
  };

  // Steps of a march from a cell of the grid while every ray of the batch
  // goes on, that is while each step crosses a boundary into open floor. A
  // step on which some ray would end is left undone for Step(), which does it
  // again from the same state. Returns the number of steps made so far.
  template <Reach kReach>
  LANES_INLINE static int StepsWhileAllGoOn(Group (&groups)[kGroups], int steps) {
    static_assert(kReach != Reach::kAnywhere);
    if (steps >= MaxRaySteps) return steps;
    Moving m[kGroups];
    for (int k = 0; k < kGroups; ++k) {
      const Group& g = groups[k];
      m[k] = {g.offsetX, g.offsetY, g.endX, g.endY, g.cellX, g.cellY};
    }
    Mask horizontal[kGroups], vertical[kGroups];
    for (; steps < MaxRaySteps; ++steps) {
      Moving next[kGroups];
      Mask stop{};
      for (int k = 0; k < kGroups; ++k) {
        const Group& g = groups[k];
        const Crossing h = TopOrBottom(g, m[k].offsetX, m[k].offsetY);
        const Crossing v = LeftOrRight(g, m[k].offsetX, m[k].offsetY, h.taken);
        next[k].endX = m[k].endX + Select(h.taken, h.stepX, v.stepX);
        next[k].endY = m[k].endY + Select(h.taken, h.stepY, v.stepY);
        next[k].cellX = Select(v.taken, m[k].cellX + g.cellStepX, m[k].cellX);
        next[k].cellY = Select(h.taken, m[k].cellY + g.cellStepY, m[k].cellY);
        stop |= ~(h.taken | v.taken) | Base::template Blocked<kReach>(next[k].cellX, next[k].cellY);
        horizontal[k] = h.taken;
        vertical[k] = v.taken;
      }
      if (Any(stop)) break;
      for (int k = 0; k < kGroups; ++k) {
        Group& g = groups[k];
        next[k].offsetX = OffsetFrom(RemainderOfRounded(next[k].endX), vertical[k] & g.leftward);
        next[k].offsetY = OffsetFrom(RemainderOfRounded(next[k].endY), horizontal[k] & g.up);
        m[k] = next[k];
        g.horizontal = horizontal[k];
        g.vertical = vertical[k];
      }
    }
    for (int k = 0; k < kGroups; ++k) {
      Group& g = groups[k];
      g.offsetX = m[k].offsetX;
      g.offsetY = m[k].offsetY;
      g.endX = m[k].endX;
      g.endY = m[k].endY;
      g.cellX = m[k].cellX;
      g.cellY = m[k].cellY;
    }
    return steps;
  }

  // Steps that cannot end on a wall (see RayStart::openSteps), up to step
  // number upTo. Each step of each ray must still find a boundary; where one
  // does not, none of these steps is kept and the number of steps made before
  // them is returned, so that the general steps take them again. Every kept
  // step crosses one boundary, so the vertical crossings are the ones that are
  // not horizontal, and the cells are worked out from the number of each.
  LANES_INLINE static int StepsInTheOpen(Group (&groups)[kGroups], int steps, int upTo) {
    if (steps >= upTo) return steps;
    Lanes offsetX[kGroups], offsetY[kGroups], endX[kGroups], endY[kGroups];
    Mask horizontal[kGroups], horizontals[kGroups];  // horizontals: minus their number
    for (int k = 0; k < kGroups; ++k) {
      offsetX[k] = groups[k].offsetX;
      offsetY[k] = groups[k].offsetY;
      endX[k] = groups[k].endX;
      endY[k] = groups[k].endY;
      horizontals[k] = Mask{};
    }
    Mask found = ~Mask{};
    for (int step = steps; step < upTo; ++step) {
      for (int k = 0; k < kGroups; ++k) {
        const Group& g = groups[k];
        const Crossing h = TopOrBottom(g, offsetX[k], offsetY[k]);
        const Crossing v = LeftOrRight(g, offsetX[k], offsetY[k], Mask{});
        found &= h.taken | v.taken;
        // Both sums are under way before the test that picks one is done.
        endX[k] = Select(h.taken, endX[k] + h.stepX, endX[k] + v.stepX);
        endY[k] = Select(h.taken, endY[k] + h.stepY, endY[k] + v.stepY);
        offsetX[k] = OffsetFrom(RemainderOfRounded(endX[k]), ~h.taken & g.leftward);
        offsetY[k] = OffsetFrom(RemainderOfRounded(endY[k]), h.taken & g.up);
        horizontal[k] = h.taken;
        horizontals[k] += h.taken;
      }
    }
    if (!All(found)) return steps;
    for (int k = 0; k < kGroups; ++k) {
      Group& g = groups[k];
      g.offsetX = offsetX[k];
      g.offsetY = offsetY[k];
      g.endX = endX[k];
      g.endY = endY[k];
      const Lanes acrossY = WholeNumbers(-horizontals[k]);
      g.cellY += g.cellStepY * acrossY;
      g.cellX += g.cellStepX * ((upTo - steps) - acrossY);
      g.horizontal = horizontal[k];
      g.vertical = ~horizontal[k];
    }
    return upTo;
  }

  // Every step from the given one on, until no lane is active.
  template <Reach kReach>
  LANES_INLINE static void Steps(Group (&groups)[kGroups], int steps, int active, int openSteps) {
    if constexpr (kReach != Reach::kAnywhere) {
      if (active == kRayBatch) {
        steps = StepsInTheOpen(groups, steps, openSteps);
        steps = StepsWhileAllGoOn<kReach>(groups, steps);
      }
    }
    for (; steps < MaxRaySteps && active > 0; ++steps)
      for (Group& g : groups) active -= Base::template Step<kReach>(g, nullptr);
  }

  LANES_INLINE static bool AllUnderWayWithTangents(const Group (&groups)[kGroups]) {
    for (const Group& g : groups)
      if (!All(g.active & g.haveOfAngle)) return false;
    return true;
  }

  template <Reach kReach>
  LANES_INLINE static void MarchFrom(const RayStart& start, Group (&groups)[kGroups]) {
    // A march whose first steps cannot meet a wall starts with them, when
    // every lane is in use and has its tangents from an earlier march.
    if (start.openSteps > 0 && AllUnderWayWithTangents(groups)) {
      const int steps = StepsInTheOpen(groups, 0, start.openSteps);
      if (steps > 0) return Steps<kReach>(groups, steps, kRayBatch, start.openSteps);
    }
    // Many rays end at their first step, often without needing tan(angle);
    // the rays that go on are likely to need it and get it at once.
    int active = 0;
    for (Group& g : groups) {
      Base::template Step<kReach>(g, &start);
      GetOfAngle(g, g.active);
      active += Count(g.active);
    }
    Steps<kReach>(groups, 1, active, start.openSteps);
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
  // tangent; worked out before any vector is live, as a call would spill them.
  for (int lane = 0; lane < kRayBatch; ++lane) {
    if (batch.haveOfComplement[lane] && lane < batch.count) continue;
    batch.ofComplement[lane] = lane < batch.count ? std::tan(kHalfPi - batch.angle[lane]) : 0.0;
    batch.haveOfComplement[lane] = lane < batch.count;
  }
  Marcher<kLanes>::March(start, batch);
}

}  // namespace
}  // namespace lanes
