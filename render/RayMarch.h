#pragma once
// The ray march: from the player's point, cell boundary by cell boundary, until
// the ray enters a wall cell, leaves the grid, or has made MaxRaySteps steps.
// A ray keeps two positions: its exact world end point, which adds up the steps,
// and whole-numbered offsets inside its cell, derived from the rounded end point,
// from which every step is computed.
#include <cstdint>

#include "platform/Surface.h"
#include "world/World.h"

inline constexpr int MaxRaySteps = 16;

inline constexpr Colour kTopEdgeColour = MakeColour(0, 255, 0);
inline constexpr Colour kBottomEdgeColour = MakeColour(255, 0, 0);
inline constexpr Colour kRightEdgeColour = MakeColour(0, 0, 255);
inline constexpr Colour kLeftEdgeColour = MakeColour(255, 255, 0);

struct MarchResult {
  double endX = 0;
  double endY = 0;
  std::int32_t cellX = 0;
  std::int32_t cellY = 0;
  double offsetX = 0;
  double offsetY = 0;
  Colour caseColour = 0;
  bool hit = false;
};

// The two tangents a ray's steps use; they depend on the angle alone.
struct RayTangents {
  double ofComplement;  // tan(pi/2 - angle), for steps to a top or bottom edge
  double ofAngle;       // tan(angle), for steps to a left or right edge
};
RayTangents TangentsOf(double angle);

// Steps from the offsets to the boundary of the current cell (of the grid's
// cell size) that the ray crosses and moves the cell across it. False when no
// boundary case applies; then only caseColour (0) is written.
bool CastRayStep(const CellGrid& grid, double offsetX, double offsetY, double& stepX, double& stepY,
                 std::int32_t& cellX, std::int32_t& cellY, double angle, Colour& caseColour);
bool CastRayStep(const CellGrid& grid, double offsetX, double offsetY, double& stepX, double& stepY,
                 std::int32_t& cellX, std::int32_t& cellY, double angle, const RayTangents& tangents,
                 Colour& caseColour);

// A cell outside the grid ends the march as a hit and is never read. A pass on
// which no boundary case applies ends it too, adding nothing to the end point.
// Raises RuntimeError when a point does not round into 32 bits.
MarchResult MarchRay(const CellGrid& grid, double startX, double startY, double angle);
