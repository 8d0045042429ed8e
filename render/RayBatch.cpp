#include "render/RayBatch.h"

#include <cmath>
#include <cstring>

#include "render/Lanes.h"
#include "render/ModRender.h"
#include "world/World.h"

namespace {

using namespace lanes;

constexpr int kGroups = kRayBatch / kLanes;
static_assert(kRayBatch % kLanes == 0);

constexpr double kSize = kLoadedTileSize;

// The remainder of truncating division by the cell size, for whole numbers
// below 2^31 in magnitude. Truncating the product with the rounded reciprocal
// gives the truncated quotient for every 32-bit value (checked for all 2^32).
[[gnu::always_inline]] inline Lanes Remainder(const Lanes& whole) {
  return whole - Truncate(whole * (1 / kSize)) * kSize;
}

// Each of the 16 lane masks, indexed by its lanes as bits.
constexpr Mask kMaskOfBits[16] = {
    {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},   {-1, -1, 0, 0},   {0, 0, -1, 0},   {-1, 0, -1, 0},
    {0, -1, -1, 0}, {-1, -1, -1, 0}, {0, 0, 0, -1},   {-1, 0, 0, -1},   {0, -1, 0, -1},  {-1, -1, 0, -1},
    {0, 0, -1, -1}, {-1, 0, -1, -1}, {0, -1, -1, -1}, {-1, -1, -1, -1},
};

// Blocks() of MarchRay: outside the grid, or a cell that is not open floor.
[[gnu::always_inline]] inline Mask Blocked(const Lanes& cellX, const Lanes& cellY) {
  const Mask inside = (cellX >= 0) & (cellX < kGridSize) & (cellY >= 0) & (cellY < kGridSize);
  const Int32s index = __builtin_convertvector(inside ? cellY * kGridSize + cellX : 0, Int32s);
  const std::uint8_t* cells = Map.Data();
  const unsigned walls = (cells[index[0]] != EmptyCell) | (cells[index[1]] != EmptyCell) << 1 |
                         (cells[index[2]] != EmptyCell) << 2 | (cells[index[3]] != EmptyCell) << 3;
  return ~inside | kMaskOfBits[walls];
}

// Where every ray starts, the same for all lanes.
struct Start {
  double x, y;
  double cellX, cellY;
  double offsetX, offsetY;
  bool blocked;
};

// Four rays in flight. A lane goes on stepping after its ray has ended; what
// the ray had when it ended is kept in the result fields.
struct Group {
  Lanes angle, ofComplement, ofAngle;
  Mask haveOfAngle;  // tan(angle) is needed only once a step misses the top or bottom edge
  Mask up, right, leftward;
  Lanes edgeX, edgeY, cellStepX, cellStepY;
  Lanes endX, endY, cellX, cellY, offsetX, offsetY;
  Mask active, horizontal, vertical;
  // The result of each lane's ray, set when it ends.
  Lanes resultEndX, resultEndY, resultCellX, resultCellY, resultOffsetX, resultOffsetY;
  Mask resultColour, resultHit, resultMarched;
};

[[gnu::always_inline]] inline void Begin(Group& g, const RayBatch& batch, const double* ofComplement, int first,
                                         const Start& start) {
  g.angle = Load<Lanes>(batch.angle + first);
  g.ofComplement = Load<Lanes>(ofComplement + first);
  // Which of cases 1 and 2 (top, bottom) and of cases 3 and 4 (right, left) a
  // lane can take; a lane with both or neither of the first two is not taken.
  g.up = (g.angle >= kPi) & (g.angle <= kTwoPi);
  const Mask down = (g.angle >= 0) & (g.angle <= kPi);
  g.right = (g.angle <= kHalfPi) | (g.angle >= kThreeHalvesPi);
  g.leftward = ~g.right;
  g.active = g.up ^ down;
  for (int lane = 0; lane < kLanes; ++lane)
    if (first + lane >= batch.count) g.active[lane] = 0;
  g.ofAngle = Lanes{};
  g.haveOfAngle = ~g.active;
  // -0.0 - offset is exactly -offset, zeros included.
  g.edgeY = g.up ? -0.0 : kSize;
  g.edgeX = g.right ? kSize : -0.0;
  g.cellStepY = g.up ? -1.0 : 1.0;
  g.cellStepX = g.right ? 1.0 : -1.0;
  g.endX = Broadcast(start.x);
  g.endY = Broadcast(start.y);
  g.cellX = Broadcast(start.cellX);
  g.cellY = Broadcast(start.cellY);
  g.offsetX = Broadcast(start.offsetX);
  g.offsetY = Broadcast(start.offsetY);
  g.horizontal = g.vertical = Mask{};
  g.resultEndX = g.resultEndY = g.resultCellX = g.resultCellY = g.resultOffsetX = g.resultOffsetY = Lanes{};
  g.resultColour = g.resultHit = g.resultMarched = Mask{};
}

// Keeps the state of the lanes in `ended` as their result.
[[gnu::always_inline]] inline void End(Group& g, const Mask& ended, const Lanes& endX, const Lanes& endY,
                                       const Lanes& offsetX, const Lanes& offsetY, const Mask& hit) {
  g.resultEndX = ended ? endX : g.resultEndX;
  g.resultEndY = ended ? endY : g.resultEndY;
  g.resultCellX = ended ? g.cellX : g.resultCellX;
  g.resultCellY = ended ? g.cellY : g.resultCellY;
  g.resultOffsetX = ended ? offsetX : g.resultOffsetX;
  g.resultOffsetY = ended ? offsetY : g.resultOffsetY;
  const Mask colour = g.horizontal ? (g.up ? Mask{} + kTopEdgeColour : Mask{} + kBottomEdgeColour)
                      : g.vertical ? (g.right ? Mask{} + kRightEdgeColour : Mask{} + kLeftEdgeColour)
                                   : Mask{};
  g.resultColour = ended ? colour : g.resultColour;
  g.resultHit = ended ? hit : g.resultHit;
  g.resultMarched |= ended;
  g.active &= ~ended;
}

// One pass of MarchRay's loop for every lane. alreadyHit: the start cell blocks.
// lazyOfAngle: work out tan(angle) for the lanes that miss the top or bottom
// edge now; otherwise every active lane must have it already.
[[gnu::always_inline]] inline void Step(Group& g, const Mask& alreadyHit, bool lazyOfAngle) {
  const Lanes stepY1 = g.edgeY - g.offsetY, stepX1 = g.ofComplement * stepY1, alongX = g.offsetX + stepX1;
  g.horizontal = (alongX >= 0) & (alongX <= kSize);
  if (lazyOfAngle) {
    if (const Mask needed = ~g.horizontal & ~g.haveOfAngle; Any(needed)) {
      for (int lane = 0; lane < kLanes; ++lane)
        if (needed[lane]) g.ofAngle[lane] = std::tan(g.angle[lane]);
      g.haveOfAngle |= needed;
    }
  }
  const Lanes stepX2 = g.edgeX - g.offsetX, stepY2 = g.ofAngle * stepX2, alongY = g.offsetY + stepY2;
  g.vertical = ~g.horizontal & (alongY >= 0) & (alongY <= kSize);
  const Mask moved = g.horizontal | g.vertical;
  g.cellY = g.horizontal ? g.cellY + g.cellStepY : g.cellY;
  g.cellX = g.vertical ? g.cellX + g.cellStepX : g.cellX;
  // A pass that finds no boundary leaves the point where it was.
  const Lanes endX = moved ? g.endX + (g.horizontal ? stepX1 : stepX2) : g.endX;
  const Lanes endY = moved ? g.endY + (g.horizontal ? stepY1 : stepY2) : g.endY;
  g.endX = endX;
  g.endY = endY;
  const Mask hit = g.active & (alreadyHit | ~moved | Blocked(g.cellX, g.cellY));
  const Mask inRangeX = RoundsInto32Bits(endX), inRangeY = RoundsInto32Bits(endY);
  const Mask outOfRange = g.active & ~hit & ~(inRangeX & inRangeY);
  if (Any(hit | outOfRange)) {
    End(g, hit, endX, endY, g.offsetX, g.offsetY, hit);
    g.active &= ~outOfRange;
  }
  // A step left or up ends on the far edge of the new cell, where the
  // remainder is 0: that 0 stands for the full cell size.
  const Lanes remainderX = Remainder(Round(endX, inRangeX)), remainderY = Remainder(Round(endY, inRangeY));
  g.offsetX = (remainderX == 0) & g.vertical & g.leftward ? kSize : remainderX;
  g.offsetY = (remainderY == 0) & g.horizontal & g.up ? kSize : remainderY;
}

[[gnu::always_inline]] inline void Finish(Group& g, RayBatch& batch, int first) {
  if (Any(g.active)) End(g, g.active, g.endX, g.endY, g.offsetX, g.offsetY, Mask{});
  Store(batch.endX + first, g.resultEndX);
  Store(batch.endY + first, g.resultEndY);
  Store(batch.cellX + first, g.resultCellX);
  Store(batch.cellY + first, g.resultCellY);
  Store(batch.offsetX + first, g.resultOffsetX);
  Store(batch.offsetY + first, g.resultOffsetY);
  Store(batch.caseColour + first, g.resultColour);
  Store(batch.hit + first, g.resultHit);
  Store(batch.marched + first, g.resultMarched);
}

}  // namespace

__attribute__((target_clones("avx2", "default")))
void MarchRayBatch(double startX, double startY, RayBatch& batch) {
  std::memset(batch.marched, 0, sizeof batch.marched);
  for (int lane = batch.count; lane < kRayBatch; ++lane) batch.angle[lane] = 0;
  if (TileWidth != kLoadedTileSize || TileHeight != kLoadedTileSize) return;
  if (!(startX >= -2147483648.5 && startX < 2147483647.5 && startY >= -2147483648.5 && startY < 2147483647.5)) return;
  const std::int32_t cellX = CellIndex(startX, kLoadedTileSize), cellY = CellIndex(startY, kLoadedTileSize);
  const Start start{startX,
                    startY,
                    static_cast<double>(cellX),
                    static_cast<double>(cellY),
                    CellOffset(startX, kLoadedTileSize),
                    CellOffset(startY, kLoadedTileSize),
                    !CellGrid::Inside(cellX, cellY) || Map.At(cellX, cellY) != EmptyCell};

  // Every ray's first step tries the top or bottom edge, which takes this
  // tangent; worked out before any vector is live, as a call would spill them.
  alignas(32) double ofComplement[kRayBatch];
  for (int lane = 0; lane < kRayBatch; ++lane)
    ofComplement[lane] = lane < batch.count ? std::tan(kHalfPi - batch.angle[lane]) : 0.0;

  Group groups[kGroups];
  for (int g = 0; g < kGroups; ++g) Begin(groups[g], batch, ofComplement, g * kLanes, start);
  // Many rays end at their first step, often without needing tan(angle); the
  // rays that go on are likely to need it and get it at once.
  bool anyActive = false;
  for (Group& g : groups) {
    Step(g, start.blocked ? ~Mask{} : Mask{}, true);
    if (!Any(g.active)) continue;
    anyActive = true;
    for (int lane = 0; lane < kLanes; ++lane)
      if (g.active[lane] && !g.haveOfAngle[lane]) g.ofAngle[lane] = std::tan(g.angle[lane]);
  }
  for (int steps = 1; steps < MaxRaySteps && anyActive; ++steps) {
    anyActive = false;
    for (Group& g : groups) {
      Step(g, Mask{}, false);
      anyActive = anyActive || Any(g.active);
    }
  }
  for (int g = 0; g < kGroups; ++g) Finish(groups[g], batch, g * kLanes);
}
