#include "render/RayBatch.h"

#include <array>
#include <cmath>
#include <cstring>

#include "render/Lanes.h"
#include "render/OpenFloorSteps.h"
#include "render/ModRender.h"
#include "world/World.h"

namespace {

using namespace lanes;

constexpr double kSize = kLoadedTileSize;

// How far a batch's marches can get, which decides what their steps check.
enum class Reach {
  kAnywhere,  // from anywhere: out of the grid, and out of the 32-bit range
  kGrid,      // from a cell of the grid: out of the grid, but 16 steps stay well within 32 bits
  kInterior,  // from a cell at least MaxRaySteps cells inside the edge: nowhere
};

bool OpenFloor(std::int32_t cellX, std::int32_t cellY) {
  return CellGrid::Inside(cellX, cellY) && Map.At(cellX, cellY) == EmptyCell;
}

// Whether every cell `ring` steps from (cellX, cellY), counting a step along
// either axis, lies in the grid and is open floor.
bool RingOpen(std::int32_t cellX, std::int32_t cellY, std::int32_t ring) {
  if (ring == 0) return OpenFloor(cellX, cellY);
  for (std::int32_t d = 0; d < ring; ++d)
    if (!OpenFloor(cellX + ring - d, cellY + d) || !OpenFloor(cellX - d, cellY + ring - d) ||
        !OpenFloor(cellX - ring + d, cellY - d) || !OpenFloor(cellX + d, cellY - ring + d))
      return false;
  return true;
}

constexpr std::int32_t kSquareSide = 2 * MaxRaySteps + 1;

// For each reach r, 0xFF at the cells of a row of the square around a cell
// (kSquareSide of them, the middle one the cell's) that lie within r of it.
constexpr auto kReachBytes = [] {
  std::array<std::array<std::uint8_t, kSquareSide>, MaxRaySteps + 1> bytes{};
  for (std::int32_t reach = 0; reach <= MaxRaySteps; ++reach)
    for (std::int32_t dx = -reach; dx <= reach; ++dx) bytes[reach][dx + MaxRaySteps] = 0xFF;
  return bytes;
}();

// Whether every cell within MaxRaySteps steps of (cellX, cellY), all of them
// in the grid, is open floor: the rows of the square around it in 8-byte
// words, the cells beyond each row's reach counted as open.
bool DiamondOpen(std::int32_t cellX, std::int32_t cellY) {
  constexpr std::uint64_t kOpenBytes = 0x0101010101010101ull * EmptyCell;
  std::uint64_t closed = 0;
  for (std::int32_t dy = -MaxRaySteps; dy <= MaxRaySteps; ++dy) {
    const std::uint8_t* row = Map.Data() + (cellY + dy) * kGridSize + cellX - MaxRaySteps;
    const std::uint8_t* reach = kReachBytes[MaxRaySteps - (dy < 0 ? -dy : dy)].data();
    // The last word ends with the row's last cell, overlapping the one before.
    for (const std::int32_t from : {0, 8, 16, kSquareSide - 16, kSquareSide - 8}) {
      std::uint64_t word, inReach;
      std::memcpy(&word, row + from, sizeof word);
      std::memcpy(&inReach, reach + from, sizeof inReach);
      closed |= (word ^ kOpenBytes) & inReach;
    }
  }
  return closed == 0;
}

int OpenSteps(std::int32_t cellX, std::int32_t cellY) {
  const auto inner = [](std::int32_t cell) { return cell >= MaxRaySteps && cell < kGridSize - MaxRaySteps; };
  if (inner(cellX) && inner(cellY) && DiamondOpen(cellX, cellY)) return MaxRaySteps;
  for (std::int32_t ring = 0; ring <= MaxRaySteps; ++ring)
    if (!RingOpen(cellX, cellY, ring)) return ring == 0 ? 0 : ring - 1;
  return MaxRaySteps;
}

// The march of kRayBatch rays, kLanes to a vector.
template <int kLanes>
struct Marcher {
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

  // True where the cell numbered y * kGridSize + x, one of the grid, is not open floor.
  LANES_INLINE static Mask WallAt(const Lanes& cell) {
    const Int32s index = __builtin_convertvector(cell, Int32s);
    const std::uint8_t* cells = Map.Data();
    if constexpr (kLanes == 4) {
      // One gather of the four bytes at each index (and the three after it).
      Int32s words, all = ~Int32s{};
      asm("vpgatherdd %[all], (%[cells],%[index],1), %[words]"
          : [words] "=&x"(words), [all] "+&x"(all)
          : [cells] "r"(cells), [index] "x"(index), "m"(Map));
      return __builtin_convertvector((words & 0xFF) != EmptyCell, Mask);
    }
    unsigned walls = 0;
    for (int lane = 0; lane < kLanes; ++lane) walls |= unsigned{cells[index[lane]] != EmptyCell} << lane;
    return Types<kLanes>::kMaskOfBits[walls];
  }

  // Blocks() of MarchRay: outside the grid, or a cell that is not open floor.
  template <Reach kReach>
  LANES_INLINE static Mask Blocked(const Lanes& cellX, const Lanes& cellY) {
    constexpr bool kInside = kReach == Reach::kInterior;
    const Mask inside = kInside ? ~Mask{} : (cellX >= 0) & (cellX < kGridSize) & (cellY >= 0) & (cellY < kGridSize);
    const Lanes linear = cellY * kGridSize + cellX;
    return ~inside | WallAt(kInside ? linear : inside ? linear : 0.0);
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
    // Which of cases 1 and 2 (top, bottom) and of cases 3 and 4 (right, left)
    // a lane can take; a lane with both or neither of the first two is not taken.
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

  // The case colour of the boundary that each lane's last step crossed, or 0.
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

  // The top or bottom edge (cases 1 and 2), from the given offsets.
  LANES_INLINE static Crossing TopOrBottom(const Group& g, const Lanes& offsetX, const Lanes& offsetY) {
    const Lanes stepY = g.edgeY - offsetY, stepX = g.ofComplement * stepY, along = offsetX + stepX;
    return {stepX, stepY, (along >= 0) & (along <= kSize)};
  }

  // The left or right edge (cases 3 and 4), for the lanes where the top or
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
    for (int lane = 0; lane < kLanes; ++lane)
      if (needed[lane]) g.ofAngle[lane] = std::tan(g.angle[lane]);
    g.haveOfAngle |= needed;
  }

  // Blocked() for a first step, which goes from the start cell into one of
  // the four beside it.
  LANES_INLINE static Mask BlockedBesideStart(const Group& g, const RayStart& start) {
    const Mask above = start.blockedAbove ? ~Mask{} : Mask{}, below = start.blockedBelow ? ~Mask{} : Mask{};
    const Mask left = start.blockedLeft ? ~Mask{} : Mask{}, right = start.blockedRight ? ~Mask{} : Mask{};
    return Select(g.horizontal, Select(g.up, above, below), Select(g.right, right, left));
  }

  // One pass of MarchRay's loop for every lane. fromStart: the march's first
  // pass, which also works out tan(angle) for the lanes that miss the top or
  // bottom edge; on later passes every active lane must have it already.
  // Returns the number of lanes whose ray ended.
  template <Reach kReach>
  LANES_INLINE static int Step(Group& g, const RayStart* fromStart) {
    constexpr bool kInRange = kReach != Reach::kAnywhere;
    const Crossing h = TopOrBottom(g, g.offsetX, g.offsetY);
    if (fromStart) GetOfAngle(g, ~h.taken);
    const Crossing v = LeftOrRight(g, g.offsetX, g.offsetY, h.taken);
    g.horizontal = h.taken;
    g.vertical = v.taken;
    const Mask moved = g.horizontal | g.vertical;
    g.cellY = Select(g.horizontal, g.cellY + g.cellStepY, g.cellY);
    g.cellX = Select(g.vertical, g.cellX + g.cellStepX, g.cellX);
    const Lanes endX = g.endX + Select(g.horizontal, h.stepX, v.stepX);
    const Lanes endY = g.endY + Select(g.horizontal, h.stepY, v.stepY);
    const Mask alreadyHit = fromStart && fromStart->blocked ? ~Mask{} : Mask{};
    const Mask blocked = fromStart ? BlockedBesideStart(g, *fromStart) : Blocked<kReach>(g.cellX, g.cellY);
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
        stop |= ~(h.taken | v.taken) | Blocked<kReach>(next[k].cellX, next[k].cellY);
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
    if constexpr (kLanes == 4 && kGroups == 3) {
      OpenFloorGroup open[kGroups];
      for (int k = 0; k < kGroups; ++k) {
        const Group& g = groups[k];
        open[k] = {g.edgeX, g.edgeY, g.ofComplement, g.ofAngle, g.leftward, g.up, Mask{}, Mask{}};
      }
      OpenFloorConstants constants{Broadcast<Lanes>(0.0), Broadcast<Lanes>(kSize), Broadcast<Lanes>(1 / kSize), found};
      StepThroughOpenFloor(open, constants, offsetX, offsetY, endX, endY, upTo - steps);
      found = constants.found;
      for (int k = 0; k < kGroups; ++k) {
        horizontal[k] = open[k].horizontal;
        horizontals[k] = -open[k].horizontals;
      }
    } else {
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
      for (Group& g : groups) active -= Step<kReach>(g, nullptr);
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
      Step<kReach>(g, &start);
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

__attribute__((target("avx2"))) void MarchWithAvx2(const RayStart& start, RayBatch& batch) {
  Marcher<4>::March(start, batch);
}

void MarchWithBaseline(const RayStart& start, RayBatch& batch) { Marcher<2>::March(start, batch); }

}  // namespace

// The lanes cannot start where a cell size is not the loaded one, nor from a
// point that does not round into 32 bits.
RayStart StartRays(double x, double y) {
  RayStart start;
  if (TileWidth != kLoadedTileSize || TileHeight != kLoadedTileSize) return start;
  if (!(x >= -2147483648.5 && x < 2147483647.5 && y >= -2147483648.5 && y < 2147483647.5)) return start;
  const std::int32_t cellX = CellIndex(x, kLoadedTileSize), cellY = CellIndex(y, kLoadedTileSize);
  start.x = x;
  start.y = y;
  start.cellX = cellX;
  start.cellY = cellY;
  start.offsetX = CellOffset(x, kLoadedTileSize);
  start.offsetY = CellOffset(y, kLoadedTileSize);
  start.usable = true;
  start.outside = !CellGrid::Inside(cellX, cellY);
  start.blocked = !OpenFloor(cellX, cellY);
  start.openSteps = OpenSteps(cellX, cellY);
  start.blockedAbove = !OpenFloor(cellX, cellY - 1);
  start.blockedBelow = !OpenFloor(cellX, cellY + 1);
  start.blockedLeft = !OpenFloor(cellX - 1, cellY);
  start.blockedRight = !OpenFloor(cellX + 1, cellY);
  return start;
}

void MarchRayBatch(const RayStart& start, RayBatch& batch) {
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
  if (UseAvx2()) MarchWithAvx2(start, batch);
  else MarchWithBaseline(start, batch);
}
