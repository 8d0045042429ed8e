#include "render/Map2D.h"

#include <cstdio>

#include "render/Angles.h"
#include "world/Numbers.h"
#include "world/World.h"

namespace {

void ComputePlayerBox(MapOverlay& overlay) {
  overlay.boxDrawn = false;
  try {
    const std::int32_t cx = CellIndex(PlayerX, TileWidth), cy = CellIndex(PlayerY, TileHeight);
    overlay.box[0] = CheckedMul(cx, TileWidth);
    overlay.box[1] = CheckedMul(cy, TileHeight);
    overlay.box[2] = CheckedSub(CheckedMul(CheckedAdd(cx, 1), TileWidth), 1);
    overlay.box[3] = CheckedSub(CheckedMul(CheckedAdd(cy, 1), TileHeight), 1);
    overlay.boxDrawn = true;
  } catch (const RuntimeError&) {
    // a player so far off that its cell's corners do not fit 32 bits
  }
}

std::string Readout(const MarchResult& march) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %.0f", march.offsetX, march.offsetY);
  return text;
}

}  // namespace

void ComputeMapRays(MapOverlay& overlay) {
  ComputePlayerBox(overlay);
  for (int i = 0; i < 2; ++i) {
    MapEdgeRay& ray = overlay.rays[i];
    ray = MapEdgeRay{};
    ray.angle = NormaliseAngle((PlayerAngle - FieldOfView / 2) + FieldOfView * i);
    try {
      ray.march = MarchRay(PlayerX, PlayerY, ray.angle);
      ray.marched = true;
    } catch (const RuntimeError&) {
      // a point beyond 32 bits: this edge is not drawn
    }
  }
  overlay.readout = overlay.rays[1].marched ? Readout(overlay.rays[1].march) : std::string();
}

void DrawMapRays(Surface& surface, MapOverlay& overlay) {
  ComputeMapRays(overlay);
  if (overlay.boxDrawn)
    DrawBox(surface, static_cast<float>(overlay.box[0]), static_cast<float>(overlay.box[1]),
            static_cast<float>(overlay.box[2]), static_cast<float>(overlay.box[3]), kPlayerCellColour);
  for (const MapEdgeRay& ray : overlay.rays)
    if (ray.marched)
      DrawLine(surface, static_cast<float>(PlayerX), static_cast<float>(PlayerY), static_cast<float>(ray.march.endX),
               static_cast<float>(ray.march.endY), ray.march.caseColour);
  SetTextPosition(surface, 0, 0);
  PrintText(surface, overlay.readout);
}

void DrawMap2D(Surface& surface, MapOverlay& overlay) {
  ClearSurface(surface);
  for (std::int32_t y = 0; y < kMapCells; ++y) {
    for (std::int32_t x = 0; x < kMapCells; ++x) {
      const std::uint8_t code = Map(x, y);
      const auto left = static_cast<float>(x * TileWidth), top = static_cast<float>(y * TileHeight);
      const auto right = static_cast<float>((x + 1) * TileWidth - 1), bottom = static_cast<float>((y + 1) * TileHeight - 1);
      if (code <= 15) FillBox(surface, left, top, right, bottom, Palette16(code));
      DrawBox(surface, left, top, right, bottom, Palette16(7));
    }
  }
  PlotPoint(surface, static_cast<float>(PlayerX), static_cast<float>(PlayerY), kPlayerColour);
  DrawMapRays(surface, overlay);
}

void DrawMap2D(Surface& surface) {
  static MapOverlay overlay;
  DrawMap2D(surface, overlay);
}
