/*
 * Follows one ray through the grid from one cell boundary to the next. MarchRay keeps the ray's
 * state; on each pass CastRayStep picks a boundary from the offsets inside the cell and moves the
 * cell index, then the new cell is tested and the offsets are rebuilt from the end point. The cell
 * index is derived from a position only at the start; after that the steps alone change it.
 */
#include "render/RayMarch.h"


#include "render/Angles.h"
#include "world/Trigonometry.h"

namespace {

bool Blocks(const CellGrid& grid, std::int32_t cellX, std::int32_t cellY) {
  return !CellGrid::Inside(cellX, cellY) || grid.At(cellX, cellY) != EmptyCell;
}

}  // namespace

RayTangents TangentsOf(double angle) { return {Tangent(kHalfPi - angle), Tangent(angle)}; }

bool CastRayStep(const CellGrid& grid, double offsetX, double offsetY, double& stepX, double& stepY,
                 std::int32_t& cellX, std::int32_t& cellY, double angle, Colour& caseColour) {
  return CastRayStep(grid, offsetX, offsetY, stepX, stepY, cellX, cellY, angle, TangentsOf(angle), caseColour);
}

bool CastRayStep(const CellGrid& grid, double offsetX, double offsetY, double& stepX, double& stepY,
                 std::int32_t& cellX, std::int32_t& cellY, double angle, const RayTangents& tangents,
                 Colour& caseColour) {
  const double width = grid.tileWidth, height = grid.tileHeight;
  const auto take = [&](double x, double y, Colour colour) {
    stepX = x;
    stepY = y;
    caseColour = colour;
    return true;
  };
  // The cases are tried in this order and the first that fits wins, so a ray through a corner
  // leaves by the top or bottom edge. With 64 by 64 cells, offsets (32, 16) and angle pi/4, the
  // bottom edge needs x = 48, and 32 + 48 is past 64; the right edge gives a step of (32, 32),
  // which fits.
  if (angle >= kPi && angle <= kTwoPi) {  // top edge
    const double y = -offsetY, x = tangents.ofComplement * y;
    if (0 <= offsetX + x && offsetX + x <= width) return cellY = CheckedSub(cellY, 1), take(x, y, kTopEdgeColour);
  }
  if (angle >= 0 && angle <= kPi) {  // bottom edge
    const double y = height - offsetY, x = tangents.ofComplement * y;
    if (0 <= offsetX + x && offsetX + x <= width) return cellY = CheckedAdd(cellY, 1), take(x, y, kBottomEdgeColour);
  }
  if (angle <= kHalfPi || angle >= kThreeHalvesPi) {  // right edge
    const double x = width - offsetX, y = tangents.ofAngle * x;
    if (0 <= offsetY + y && offsetY + y <= height) return cellX = CheckedAdd(cellX, 1), take(x, y, kRightEdgeColour);
  }
  if (angle > kHalfPi && angle < kThreeHalvesPi) {  // left edge
    const double x = -offsetX, y = tangents.ofAngle * x;
    if (0 <= offsetY + y && offsetY + y <= height) return cellX = CheckedSub(cellX, 1), take(x, y, kLeftEdgeColour);
  }
  caseColour = 0;
  return false;
}

MarchResult MarchRay(const CellGrid& grid, double startX, double startY, double angle) {
  const RayTangents tangents = TangentsOf(angle);
  const std::int16_t tileWidth = grid.tileWidth, tileHeight = grid.tileHeight;
  MarchResult ray;
  ray.endX = startX;
  ray.endY = startY;
  ray.cellX = CellIndex(startX, tileWidth);
  ray.cellY = CellIndex(startY, tileHeight);
  std::int32_t prevCellX = ray.cellX, prevCellY = ray.cellY;
  // A start inside a wall is a hit already, yet one step is still made, and the end point and cell
  // are those after it.
  ray.hit = Blocks(grid, ray.cellX, ray.cellY);
  ray.offsetX = CellOffset(startX, tileWidth);
  ray.offsetY = CellOffset(startY, tileHeight);
  double stepX = 0, stepY = 0;
  for (int steps = 1;; ++steps) {
    if (CastRayStep(grid, ray.offsetX, ray.offsetY, stepX, stepY, ray.cellX, ray.cellY, angle, tangents, ray.caseColour)) {
      ray.hit = ray.hit || Blocks(grid, ray.cellX, ray.cellY);
      ray.endX += stepX;
      ray.endY += stepY;
    } else {
      ray.hit = true;
    }
    if (!ray.hit) {
      // A step left or up ends on the far edge of the new cell, where the
      // remainder is 0: that 0 stands for the full cell size.
      const double offsetX = CellOffset(ray.endX, tileWidth), offsetY = CellOffset(ray.endY, tileHeight);
      // With cells 64 wide, a step left from cell 2 to cell 1 ends at x = 128, where 0 becomes 64.
      // Kept at 0, the next step left would have no length and would pass over cell 1.
      ray.offsetX = offsetX == 0 && ray.cellX < prevCellX ? tileWidth : offsetX;
      ray.offsetY = offsetY == 0 && ray.cellY < prevCellY ? tileHeight : offsetY;
    }
    prevCellX = ray.cellX;
    prevCellY = ray.cellY;
    // A ray still in open cells after its last permitted step returns with hit false.
    if (steps >= MaxRaySteps || ray.hit) return ray;
  }
}
