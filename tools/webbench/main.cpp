// The benchmark page's program: first-person frames of the start view drawn
// into a plain surface at three sizes, without the canvas, and the median
// time per frame of each as one line of JSON on standard output. Before it,
// the chosen kernels are checked against the reference on a few views.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "platform/Headless.h"
#include "platform/web/GlyphText.h"
#include "render/Kernels.h"
#include "render/View3D.h"

namespace {

struct Size {
  int width;
  int height;
};
constexpr Size kSizes[] = {{503, 380}, {1920, 1080}, {3840, 2160}};

// The browser's clock is coarse (a tenth of a millisecond in a page that is
// not isolated): each repetition times enough frames to take this long.
constexpr double kBatchMicroseconds = 20000;

// The browser first runs the program as code compiled quickly, and puts in its
// optimising compile of a function only some time after the function has
// become busy: for the frame's kernels, most of a second on the development
// machine. Until then a frame takes up to twice as long as it will.
constexpr double kWarmUpMicroseconds = 1000000;

double Now() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Draws frames with each set of kernels for kWarmUpMicroseconds.
void WarmUp(const World& world) {
  Surface surface;
  SetSurfaceSize(surface, static_cast<float>(kSizes[0].width), static_cast<float>(kSizes[0].height));
  for (const ViewKernels* kernels : {&ChosenKernels(), &ReferenceKernels()}) {
    FirstPersonFrame frame;
    frame.keepRays = false;
    for (const double start = Now(); Now() - start < kWarmUpMicroseconds;)
      DrawView3D(surface, world.grid, world.player, frame, *kernels);
  }
}

double MedianFrame(Surface& surface, const World& world, const ViewKernels& kernels, int repetitions) {
  // The pixels alone, as the page's frames and the native benchmark draw them.
  FirstPersonFrame frame;
  frame.keepRays = false;
  const auto draw = [&] { DrawView3D(surface, world.grid, world.player, frame, kernels); };
  draw();
  int batch = 1;
  for (double start = Now(); Now() - start < kBatchMicroseconds / 4; ++batch) draw();
  batch = std::max(1, batch * 4);
  std::vector<double> perFrame;
  for (int r = 0; r < repetitions; ++r) {
    const double start = Now();
    for (int i = 0; i < batch; ++i) draw();
    perFrame.push_back((Now() - start) / batch);
  }
  std::sort(perFrame.begin(), perFrame.end());
  const std::size_t n = perFrame.size();
  return n % 2 ? perFrame[n / 2] : (perFrame[n / 2 - 1] + perFrame[n / 2]) / 2;
}

// The start, a turn of it, the green hall, the grid's corner and outside it.
bool ChosenDrawsTheReference(const World& world, std::string& where) {
  const Pose start = world.player;
  const Pose poses[] = {start, {start.x, start.y, start.angle + 0.3}, {2200, 1000, 6.0}, {1, 1, 0.7}, {-900, 4000, 2.0}};
  bool same = true;
  for (const Size size : {Size{503, 380}, Size{1920, 1080}, Size{37, 29}}) {
    Surface reference, chosen;
    for (Surface* s : {&reference, &chosen})
      SetSurfaceSize(*s, static_cast<float>(size.width), static_cast<float>(size.height));
    FirstPersonFrame referenceFrame, chosenFrame;
    for (const Pose& pose : poses) {
      DrawView3D(reference, world.grid, pose, referenceFrame, ReferenceKernels());
      DrawView3D(chosen, world.grid, pose, chosenFrame, ChosenKernels());
      if (reference.pixels != chosen.pixels) {
        same = false;
        where += (where.empty() ? "" : ", ") + std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
                 std::to_string(pose.x) + "," + std::to_string(pose.y) + "," + std::to_string(pose.angle);
      }
    }
  }
  return same;
}

std::string Sizes(const std::vector<double>& values) {
  std::string out = "{";
  char item[64];
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::snprintf(item, sizeof item, "%s\"%dx%d\": %.1f", i ? ", " : "", kSizes[i].width, kSizes[i].height, values[i]);
    out += item;
  }
  return out + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  HeadlessBackend window(ReadoutText(), kSizes[0].width, kSizes[0].height);
  MainWindow form(window, argv[1], true);
  form.Start();
  std::string where;
  const bool same = ChosenDrawsTheReference(form.world, where);
  WarmUp(form.world);
  std::vector<double> chosen, reference;
  for (const Size size : kSizes) {
    Surface surface;
    SetSurfaceSize(surface, static_cast<float>(size.width), static_cast<float>(size.height));
    chosen.push_back(MedianFrame(surface, form.world, ChosenKernels(), repetitions));
    reference.push_back(MedianFrame(surface, form.world, ReferenceKernels(), repetitions));
  }
  std::printf(
      "benchResult {\"view\": \"FirstPerson/start\", \"kernels\": \"%s\", \"kernelsMatchReference\": %s, "
      "\"mismatches\": \"%s\", \"repetitions\": %d, \"medianMicroseconds\": %s, "
      "\"referenceMedianMicroseconds\": %s}\n",
      ChosenKernels().name, same ? "true" : "false", where.c_str(), repetitions, Sizes(chosen).c_str(),
      Sizes(reference).c_str());
  std::fflush(stdout);
}
