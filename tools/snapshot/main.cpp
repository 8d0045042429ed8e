// raycaster-snapshot: draws one frame of either view without a window, from a
// map file, a pose and keyboard ticks, writes it as a PNG and can trace it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "platform/Backend.h"
#include "platform/Headless.h"
#include "render/Map2D.h"
#include "render/View3D.h"
#include "tools/snapshot/Options.h"
#include "tools/snapshot/PngFile.h"
#include "world/World.h"

namespace {

constexpr const char* kUsage =
    "usage: raycaster-snapshot MAP OUT [--view first-person|map] [--size WxH]\n"
    "                          [--pose X,Y,ANGLE] [--ticks LIST] [--trace] [--grid]\n"
    "       raycaster-snapshot -h | --help | --version\n"
    "  OUT is a PNG file, or - for none; LIST is comma-separated ticks of held\n"
    "  arrow keys L, R, U, D (an empty item holds none)\n";

constexpr const char* kHelp =
    "\n"
    "Draws one frame of either view of the raycaster without a window, with the\n"
    "code the window uses, writes it as a PNG and can print what it computed.\n"
    "\n"
    "  MAP               the map file, loaded as the program loads a map named on\n"
    "                    its command line: one that does not exist is an error\n"
    "  OUT               the PNG file to write, or - for none\n"
    "  --view VIEW       first-person (the default) or map, the top-down view\n"
    "  --size WxH        the frame's size in pixels (503x380 unless given)\n"
    "  --pose X,Y,ANGLE  places the player after the load: world units (a cell is\n"
    "                    255 wide), heading in radians (0 faces right,\n"
    "                    4.712388980384685 faces up the map)\n"
    "  --ticks LIST      then runs 20 ms key ticks: LU,LU,,R is four ticks, the\n"
    "                    third with no key held\n"
    "  --trace           prints the pose, the tile size and one line per ray\n"
    "  --grid            prints the loaded grid\n"
    "  -h, --help        shows this text and exits\n"
    "  --version         shows the version and exits\n"
    "\n"
    "Exit status: 0 when a frame was drawn, 1 when the map was rejected (the\n"
    "reason on standard error), 2 for a wrong command line, 3 when the PNG could\n"
    "not be written.\n";

// A trace gives colours as the number red + 256 green + 65536 blue, as it always
// has, whatever order the surface keeps them in.
unsigned TracedColour(Colour c) { return ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16); }

// Prints eight fields, each with its own leading space, so it can continue a line already begun.
// Seventeen significant digits are enough to read back exactly the same double. A surface colour
// of 0xFF8000 comes out as 33023, which is 255 + 256 * 128.
void PrintMarch(const MarchResult& m) {
  std::printf(" %.17g %.17g %d %d %.17g %.17g %u %d", m.endX, m.endY, m.cellX, m.cellY, m.offsetX, m.offsetY,
              TracedColour(m.caseColour), m.hit ? 1 : 0);
}

void PrintGrid(const CellGrid& grid) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int y = 0; y < kGridSize; ++y) {
    // One character longer than the row and zeroed, so the string is always terminated for printf.
    char row[kGridSize + 1] = {};
    // The empty cell is tested before the mask, which would otherwise show it as a digit. The mask
    // keeps the index inside the sixteen digits: 10 prints as A, and 17 would print as 1.
    for (int x = 0; x < kGridSize; ++x) row[x] = grid.At(x, y) == EmptyCell ? '.' : kDigits[grid.At(x, y) & 15];
    std::printf("grid %d %s\n", y, row);
  }
}

// Each line has the same number of fields whatever happened to the ray, so columns can be compared
// between traces. The eleven dashes stand for the eight fields of PrintMarch, the distance, and
// the slice's height and colour. Change PrintMarch and the dashes here and in TraceMap must change
// with it.
void TraceFirstPerson(const FirstPersonFrame& frame) {
  for (std::size_t column = 0; column < frame.rays.size(); ++column) {
    const FirstPersonRay& ray = frame.rays[column];
    std::printf("ray %zu %.17g", column, ray.angle);
    if (!ray.marched) {
      std::printf(" - - - - - - - - - - -\n");
      continue;
    }
    PrintMarch(ray.march);
    std::printf(" %.17g", ray.distance);
    // A ray can have marched and still have no slice; its march and distance are then real and
    // only the last two fields are dashes.
    if (ray.drawn) std::printf(" %d %u\n", ray.slice.height, TracedColour(ray.slice.colour));
    else std::printf(" - -\n");
  }
}

// Prints four lines in every case: two rays, the box and the readout. What was not marched or
// drawn shows as dashes, eight for a ray and four for the box.
void TraceMap(const MapOverlay& overlay) {
  for (int i = 0; i < 2; ++i) {
    std::printf("ray %d %.17g", i, overlay.rays[i].angle);
    if (overlay.rays[i].marched) PrintMarch(overlay.rays[i].march);
    else std::printf(" - - - - - - - -");
    std::printf("\n");
  }
  if (overlay.boxDrawn)
    std::printf("box %d %d %d %d\n", overlay.box[0], overlay.box[1], overlay.box[2], overlay.box[3]);
  else
    std::printf("box - - - -\n");
  std::printf("readout %s\n", overlay.readout.c_str());
}

}  // namespace

// Runs in a fixed order: parse, load the map, place the player, run the ticks, draw, write the
// image, then print. Usage errors return 2 before any window or map is set up.
int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseSnapshotOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "raycaster-snapshot: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // The help text begins with a blank line because it is printed straight after the usage.
  if (options->help) std::printf("%s%s", kUsage, kHelp);
  if (options->version) std::printf("raycaster-snapshot %s\n", RAYCASTER_VERSION);
  if (options->help || options->version) return 0;
  HeadlessBackend window(BackendText(), static_cast<float>(options->width), static_cast<float>(options->height));
  MainWindow form(window, options->mapPath, /*missingMapIsError=*/true);
  form.OnResize();
  form.ResetFromMap();  // a rejected map ends here, its message on standard error
  World& world = form.world;
  // Comes after the load, so it replaces the pose the load left, and before the ticks, so they
  // start from it.
  if (options->pose) world.player = *options->pose;
  // The held keys are set anew before each tick, so none carry over: with LU,,R the second tick
  // runs with nothing held.
  for (const auto& held : options->ticks) {
    window.HoldKeys(held);
    form.OnKeyTick();
  }
  // Taken once the ticks are done; the drawing and the trace both use this copy, so the printed
  // pose is the one drawn.
  const Pose pose = world.player;
  FirstPersonFrame frame;
  MapOverlay overlay;
  // The frame takes its size from the form's board rather than from the options, so OnResize has
  // to come first. Only one of frame and overlay is filled, and the trace below must choose by the
  // same mapView flag.
  Surface& surface = window.FrameSurface(form.board.width, form.board.height);
  if (options->mapView) DrawMap2D(surface, world.grid, pose, overlay, window.Text());
  else DrawView3D(surface, world.grid, pose, frame);

  // Writing comes before any trace output, so status 3 leaves standard output empty.
  if (options->outPath != "-" && !WritePng(surface, options->outPath, error)) {
    std::fprintf(stderr, "raycaster-snapshot: cannot write %s: %s\n", options->outPath.c_str(), error.c_str());
    return 3;
  }
  if (options->trace) std::printf("pose %.17g %.17g %.17g\n", pose.x, pose.y, pose.angle);
  // Shared by both flags, so asking for --trace and --grid together still prints one tile line.
  // The order is pose, tile, grid, then rays.
  if (options->trace || options->grid)
    std::printf("tile %d %d %s\n", world.grid.tileWidth, world.grid.tileHeight, world.mapName.c_str());
  if (options->grid) PrintGrid(world.grid);
  if (options->trace) {
    if (options->mapView) TraceMap(overlay);
    else TraceFirstPerson(frame);
  }
  return 0;
}
