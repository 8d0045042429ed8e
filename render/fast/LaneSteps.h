#pragma once
// One pass of MarchRay's loop for kLanes rays at once, and what it works
// with: each lane does MarchRay's arithmetic in the same order, so its result
// is MarchRay's to the bit. docs/fast-kernels.md maps each step here to the
// statement of render/RayMarch.cpp that it does for many rays at once.
#include <cmath>
#include <cstdint>

#include "render/Angles.h"
#include "render/fast/LaneTangents.h"
#include "render/fast/Lanes.h"
#include "render/fast/Batches.h"
#include "world/World.h"

namespace lanes {
namespace {

constexpr double kSize = kLoadedTileSize;

// How far a batch's marches can get, which decides what their steps check.
enum class Reach {
  kAnywhere,  // from anywhere: out of the grid, and out of the 32-bit range
  kGrid,      // from a cell of the grid: out of the grid, but 16 steps stay well within 32 bits
  kInterior,  // from a cell at least MaxRaySteps cells inside the edge: nowhere
};

template <int kLanes>
struct MarchSteps {
  using Lanes = typename Types<kLanes>::Lanes;
  using Mask = typename Types<kLanes>::Mask;
  using Int32s = typename Types<kLanes>::Int32s;
  static constexpr int kGroups = kRayBatch / kLanes;
  static_assert(kRayBatch % kLanes == 0);

  // The remainder of truncating division by the cell size, for whole numbers
  // below 2^31 in magnitude. Truncating the product with the rounded
  // reciprocal gives the truncated quotient for every 32-bit value (checked
  // for all 2^32).
  LANES_INLINE static Lanes Remainder(const Lanes& whole) {
    return SubtractExactProduct(whole, Truncate(whole * (1 / kSize)), Broadcast<Lanes>(kSize));
  }

  // The remainder of a point rounded to a whole number. A -0 from the
  // rounding gives the +0 that 0 gives.
  LANES_INLINE static Lanes RemainderOfRounded(const Lanes& v) { return Remainder(RoundToWhole(v)); }

  // True where the cell (x, y), one of the grid, is not open floor.
  LANES_INLINE static Mask WallAt(const CellGrid& grid, const Lanes& cellX, const Lanes& cellY) {
#if LANES_WASM
    // Each cell's place in the grid, y * 256 + x, is exact in the low word of 2^52 + place.
    const auto places = reinterpret_cast<Types<4>::Int32s>(cellY * kGridSize + cellX + 4503599627370496.0);
    const std::uint8_t* cells = grid.Data();
    const unsigned walls = unsigned{cells[places[0]] != EmptyCell} | unsigned{cells[places[2]] != EmptyCell} << 1;
#else
    const Int32s x = WholeToInt32(cellX), y = WholeToInt32(cellY);
    unsigned walls = 0;
    for (int lane = 0; lane < kLanes; ++lane) walls |= unsigned{grid.At(x[lane], y[lane]) != EmptyCell} << lane;
#endif
    return Types<kLanes>::kMaskOfBits[walls];
  }

  // Blocks() of MarchRay: outside the grid, or a cell that is not open floor.
  template <Reach kReach>
  LANES_INLINE static Mask Blocked(const CellGrid& grid, const Lanes& cellX, const Lanes& cellY) {
    if constexpr (kReach == Reach::kInterior) return WallAt(grid, cellX, cellY);
    const Mask inside = (cellX >= 0) & (cellX < kGridSize) & (cellY >= 0) & (cellY < kGridSize);
    return ~inside | WallAt(grid, inside ? cellX : 0.0, inside ? cellY : 0.0);
  }

  // The offset derived from a point's remainder: a step left or up ends on
  // the far edge of the new cell, where the remainder is 0, and that 0 stands
  // for the full cell size.
  LANES_INLINE static Lanes OffsetFrom(const Lanes& remainder, const Mask& toFarEdge) {
    return Select((remainder == 0) & toFarEdge, Broadcast<Lanes>(kSize), remainder);
  }

  // kLanes rays in flight. A lane goes on stepping after its ray has ended;
  // what the ray had when it ended is kept in the result fields.
  struct Group {
    Lanes angle, ofComplement, ofAngle;
    Mask haveOfAngle;  // tan(angle) is needed only once a step misses the top or bottom edge
    Mask up, right, leftward;
    Lanes edgeX, edgeY, cellStepX, cellStepY;
    Lanes endX, endY, cellX, cellY, offsetX, offsetY;
    Mask active, horizontal, vertical;
    Lanes resultEndX, resultEndY, resultCellX, resultCellY, resultOffsetX, resultOffsetY;
    Mask resultColour, resultHit, resultMarched;
  };

  LANES_INLINE static void Begin(Group& g, const RayBatch& batch, int first, const RayStart& start) {
    g.angle = Load<Lanes>(batch.angle + first);
    g.ofComplement = Load<Lanes>(batch.ofComplement + first);
    // CastRayStep's tests of the angle, made once: which of the top and the
    // bottom edge a lane can step to, and which of the right and the left. A
    // lane that could try both the top and the bottom edge, or neither (an
    // angle of exactly pi, or one outside 0..2pi), is left for MarchRay.
    g.up = (g.angle >= kPi) & (g.angle <= kTwoPi);
    const Mask down = (g.angle >= 0) & (g.angle <= kPi);
    g.right = (g.angle <= kHalfPi) | (g.angle >= kThreeHalvesPi);
    g.leftward = ~g.right;
    g.active = (g.up ^ down) & LanesBelow<Mask>(batch.count - first);
    g.haveOfAngle = Load<Mask>(batch.haveOfAngle + first) != 0;
    g.ofAngle = Select(g.haveOfAngle, Load<Lanes>(batch.ofAngle + first), Lanes{});
    g.haveOfAngle |= ~g.active;
    // -0.0 - offset is exactly -offset, zeros included.
    const Lanes size = Broadcast<Lanes>(kSize), minusZero = Broadcast<Lanes>(-0.0);
    const Lanes one = Broadcast<Lanes>(1.0), minusOne = Broadcast<Lanes>(-1.0);
    g.edgeY = Select(g.up, minusZero, size);
    g.edgeX = Select(g.right, size, minusZero);
    g.cellStepY = Select(g.up, minusOne, one);
    g.cellStepX = Select(g.right, one, minusOne);
    g.endX = Broadcast<Lanes>(start.x);
    g.endY = Broadcast<Lanes>(start.y);
    g.cellX = Broadcast<Lanes>(start.cellX);
    g.cellY = Broadcast<Lanes>(start.cellY);
    g.offsetX = Broadcast<Lanes>(start.offsetX);
    g.offsetY = Broadcast<Lanes>(start.offsetY);
    g.horizontal = g.vertical = Mask{};
    g.resultEndX = g.resultEndY = g.resultCellX = g.resultCellY = g.resultOffsetX = g.resultOffsetY = Lanes{};
    g.resultColour = g.resultHit = g.resultMarched = Mask{};
  }

  // The colour of the edge that each lane's last step crossed, or 0.
  LANES_INLINE static Mask EdgeColour(const Group& g) {
    const Mask upOrDown = Select(g.up, Mask{} + kTopEdgeColour, Mask{} + kBottomEdgeColour);
    const Mask rightOrLeft = Select(g.right, Mask{} + kRightEdgeColour, Mask{} + kLeftEdgeColour);
    return Select(g.horizontal, upOrDown, Select(g.vertical, rightOrLeft, Mask{}));
  }

  // Keeps the state of the lanes in `ended` as their result.
  LANES_INLINE static void End(Group& g, const Mask& ended, const Lanes& endX, const Lanes& endY, const Mask& hit) {
    g.resultEndX = Select(ended, endX, g.resultEndX);
    g.resultEndY = Select(ended, endY, g.resultEndY);
    g.resultCellX = Select(ended, g.cellX, g.resultCellX);
    g.resultCellY = Select(ended, g.cellY, g.resultCellY);
    g.resultOffsetX = Select(ended, g.offsetX, g.resultOffsetX);
    g.resultOffsetY = Select(ended, g.offsetY, g.resultOffsetY);
    g.resultColour = Select(ended, EdgeColour(g), g.resultColour);
    g.resultHit = Select(ended, hit, g.resultHit);
    g.resultMarched |= ended;
    g.active &= ~ended;
  }

  // A step that CastRayStep may take: its two components, and the lanes
  // where its boundary is crossed within the cell.
  struct Crossing {
    Lanes stepX, stepY;
    Mask taken;
  };

  // The step to the top or the bottom edge, from the given offsets.
  LANES_INLINE static Crossing TopOrBottom(const Group& g, const Lanes& offsetX, const Lanes& offsetY) {
    const Lanes stepY = g.edgeY - offsetY, stepX = g.ofComplement * stepY, along = offsetX + stepX;
    return {stepX, stepY, (along >= 0) & (along <= kSize)};
  }

  // The step to the right or the left edge, for the lanes where the top or
  // bottom edge was not taken.
  LANES_INLINE static Crossing LeftOrRight(const Group& g, const Lanes& offsetX, const Lanes& offsetY,
                                           const Mask& topOrBottom) {
    const Lanes stepX = g.edgeX - offsetX, stepY = g.ofAngle * stepX, along = offsetY + stepY;
    return {stepX, stepY, ~topOrBottom & (along >= 0) & (along <= kSize)};
  }

  // tan(angle) for the lanes in `wanted` that do not have it yet.
  LANES_INLINE static void GetOfAngle(Group& g, const Mask& wanted) {
    const Mask needed = wanted & ~g.haveOfAngle;
    if (!Any(needed)) return;
    g.ofAngle = Select(needed, TangentOf<kLanes>(g.angle, needed), g.ofAngle);
    g.haveOfAngle |= needed;
  }

  // Blocked() for a first step, which goes from the start cell into one of
  // the four beside it.
  LANES_INLINE static Mask BlockedBesideStart(const Group& g, const RayStart& start) {
    const Mask above = start.blockedAbove ? ~Mask{} : Mask{}, below = start.blockedBelow ? ~Mask{} : Mask{};
    const Mask left = start.blockedLeft ? ~Mask{} : Mask{}, right = start.blockedRight ? ~Mask{} : Mask{};
    return Select(g.horizontal, Select(g.up, above, below), Select(g.right, right, left));
  }

  // One pass of MarchRay's loop for every lane. firstPass: the pass from the
  // start cell, which also works out tan(angle) for the lanes that miss the
  // top or bottom edge; on later passes every active lane must have it
  // already. Returns the number of lanes whose ray ended.
  template <Reach kReach>
  LANES_INLINE static int Step(Group& g, const RayStart& start, bool firstPass) {
    constexpr bool kInRange = kReach != Reach::kAnywhere;
    const Crossing h = TopOrBottom(g, g.offsetX, g.offsetY);
    if (firstPass) GetOfAngle(g, ~h.taken);
    const Crossing v = LeftOrRight(g, g.offsetX, g.offsetY, h.taken);
    g.horizontal = h.taken;
    g.vertical = v.taken;
    const Mask moved = g.horizontal | g.vertical;
    g.cellY = Select(g.horizontal, g.cellY + g.cellStepY, g.cellY);
    g.cellX = Select(g.vertical, g.cellX + g.cellStepX, g.cellX);
    const Lanes endX = g.endX + Select(g.horizontal, h.stepX, v.stepX);
    const Lanes endY = g.endY + Select(g.horizontal, h.stepY, v.stepY);
    const Mask alreadyHit = firstPass && start.blocked ? ~Mask{} : Mask{};
    const Mask blocked = firstPass ? BlockedBesideStart(g, start) : Blocked<kReach>(*start.grid, g.cellX, g.cellY);
    const Mask hit = g.active & (alreadyHit | ~moved | blocked);
    const Mask inRangeX = kInRange ? ~Mask{} : RoundsInto32Bits(endX);
    const Mask inRangeY = kInRange ? ~Mask{} : RoundsInto32Bits(endY);
    const Mask outOfRange = kInRange ? Mask{} : g.active & ~hit & ~(inRangeX & inRangeY);
    int ended = 0;
    if (Any(hit | outOfRange)) {
      // A pass that finds no boundary leaves the point where it was.
      End(g, hit, Select(moved, endX, g.endX), Select(moved, endY, g.endY), hit);
      ended = Count(hit | outOfRange);
      g.active &= ~outOfRange;
    }
    g.endX = endX;
    g.endY = endY;
    const Lanes remainderX = kInRange ? RemainderOfRounded(endX) : Remainder(Round(endX, inRangeX));
    const Lanes remainderY = kInRange ? RemainderOfRounded(endY) : Remainder(Round(endY, inRangeY));
    g.offsetX = OffsetFrom(remainderX, g.vertical & g.leftward);
    g.offsetY = OffsetFrom(remainderY, g.horizontal & g.up);
    return ended;
  }
};

}  // namespace
}  // namespace lanes
