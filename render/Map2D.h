#pragma once
// The top-down view: the grid's top-left 17 x 17 cells at one pixel per world
// unit, the player's point, and the overlay of the player's cell, the two edge
// rays of the field of view and the readout of the second ray's offsets.
#include <cstdint>
#include <string>

#include "platform/Surface.h"
#include "platform/Text.h"
#include "render/RayMarch.h"
#include "world/World.h"

inline constexpr int kMapCells = 17;
inline constexpr Colour kPlayerColour = MakeColour(255, 0, 0);
inline constexpr Colour kPlayerCellColour = MakeColour(0, 0, 255);

struct MapEdgeRay {
  double angle = 0;
  bool marched = false;  // false: a point beyond 32 bits, no line is drawn
  MarchResult march;
};

// What the overlay computed; kept so that a trace shows what was drawn.
struct MapOverlay {
  bool boxDrawn = false;  // false: the player's cell lies beyond 32-bit corners
  std::int32_t box[4] = {};
  MapEdgeRay rays[2];
  std::string readout;  // empty when ray 1 could not be marched
};

// The overlay of the player at `player` on the grid; the readout is drawn
// with the backend's text.
void ComputeMapRays(const CellGrid& grid, const Pose& player, MapOverlay& overlay);
void DrawMapRays(Surface& surface, const CellGrid& grid, const Pose& player, MapOverlay& overlay,
                 const TextDrawer& text);
void DrawMap2D(Surface& surface, const CellGrid& grid, const Pose& player, MapOverlay& overlay,
               const TextDrawer& text);
// With an overlay of its own, for a caller that wants the pixels alone.
void DrawMap2D(Surface& surface, const CellGrid& grid, const Pose& player, const TextDrawer& text);
