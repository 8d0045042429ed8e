/*
 * Draws the map in layers, later ones over earlier: cells, the player's point, then the overlay.
 * DrawMapRays first has ComputeMapRays fill the MapOverlay and then draws from it alone, apart
 * from the player's position. A RuntimeError in the box or in one ray only leaves that part's flag
 * false, so the other parts still appear.
 */
#include "render/Map2D.h"

#include <cstdio>

#include "render/Angles.h"
#include "world/Numbers.h"

namespace {

// Corners are inclusive: cell column 1 at a tile width of 64 gives 64 to 127. boxDrawn is set
// last, so when a checked step throws, a half-filled box is never drawn.
void ComputePlayerBox(const CellGrid& grid, const Pose& player, MapOverlay& overlay) {
  overlay.boxDrawn = false;
  try {
    const std::int16_t width = grid.tileWidth, height = grid.tileHeight;
    const std::int32_t cx = CellIndex(player.x, width), cy = CellIndex(player.y, height);
    overlay.box[0] = CheckedMul(cx, width);
    overlay.box[1] = CheckedMul(cy, height);
    overlay.box[2] = CheckedSub(CheckedMul(CheckedAdd(cx, 1), width), 1);
    overlay.box[3] = CheckedSub(CheckedMul(CheckedAdd(cy, 1), height), 1);
    overlay.boxDrawn = true;
  } catch (const RuntimeError&) {
    // a player so far off that its cell's corners do not fit 32 bits
  }
}

std::string Readout(const MarchResult& march) {
  char text[32];
  // Rounds to whole numbers; a text longer than 31 characters is cut to fit.
  std::snprintf(text, sizeof text, "%.0f %.0f", march.offsetX, march.offsetY);
  return text;
}

}  // namespace

void ComputeMapRays(const CellGrid& grid, const Pose& player, MapOverlay& overlay) {
  ComputePlayerBox(grid, player, overlay);
  for (int i = 0; i < 2; ++i) {
    MapEdgeRay& ray = overlay.rays[i];
    // The overlay is reused between calls, so an old result must not survive a march that throws.
    ray = MapEdgeRay{};
    // Ray 0 is the left edge of the view and ray 1 the right. For heading 0 they are -0.8727,
    // wrapped to 5.4105, and 0.8727.
    ray.angle = NormaliseAngle((player.angle - FieldOfView / 2) + FieldOfView * i);
    try {
      ray.march = MarchRay(grid, player.x, player.y, ray.angle);
      ray.marched = true;
    } catch (const RuntimeError&) {
      // a point beyond 32 bits: this edge is not drawn
    }
  }
  overlay.readout = overlay.rays[1].marched ? Readout(overlay.rays[1].march) : std::string();
}

void DrawMapRays(Surface& surface, const CellGrid& grid, const Pose& player, MapOverlay& overlay,
                 const TextDrawer& text) {
  ComputeMapRays(grid, player, overlay);
  if (overlay.boxDrawn)
    DrawBox(surface, static_cast<float>(overlay.box[0]), static_cast<float>(overlay.box[1]),
            static_cast<float>(overlay.box[2]), static_cast<float>(overlay.box[3]), kPlayerCellColour);
  for (const MapEdgeRay& ray : overlay.rays)
    if (ray.marched)
      DrawLine(surface, static_cast<float>(player.x), static_cast<float>(player.y), static_cast<float>(ray.march.endX),
               static_cast<float>(ray.march.endY), ray.march.caseColour);
  SetTextPosition(surface, 0, 0);
  text.Print(surface, overlay.readout);
}

void DrawMap2D(Surface& surface, const CellGrid& grid, const Pose& player, MapOverlay& overlay,
               const TextDrawer& text) {
  ClearSurface(surface);
  const std::int16_t width = grid.tileWidth, height = grid.tileHeight;
  for (std::int32_t y = 0; y < kMapCells; ++y) {
    for (std::int32_t x = 0; x < kMapCells; ++x) {
      const std::uint8_t code = grid(x, y);
      const auto left = static_cast<float>(x * width), top = static_cast<float>(y * height);
      // One less than the next cell's start, so that neighbouring outlines do not overlap: at
      // width 64, cell 0 ends at 63 and cell 1 begins at 64.
      const auto right = static_cast<float>((x + 1) * width - 1), bottom = static_cast<float>((y + 1) * height - 1);
      // Codes above 15 get no fill, only the outline on the cleared ground.
      if (code <= 15) FillBox(surface, left, top, right, bottom, Palette16(code));
      DrawBox(surface, left, top, right, bottom, Palette16(7));
    }
  }
  PlotPoint(surface, static_cast<float>(player.x), static_cast<float>(player.y), kPlayerColour);
  DrawMapRays(surface, grid, player, overlay, text);
}

void DrawMap2D(Surface& surface, const CellGrid& grid, const Pose& player, const TextDrawer& text) {
  // Shared by all calls, so two threads must not draw through this overload at once. Nothing
  // carries over from the last call, since ComputeMapRays resets the flags and the readout before
  // they are read.
  static MapOverlay overlay;
  DrawMap2D(surface, grid, player, overlay, text);
}
