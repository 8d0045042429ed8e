// The cost of one frame of each view, drawn into a plain surface, against the
// cost of writing every pixel once.
#include <algorithm>
#include <cstring>

#include "app/KeyboardMotion.h"
#include "platform/Backend.h"
#include "render/Kernels.h"
#include "render/Map2D.h"
#include "render/Angles.h"
#include "render/View3D.h"
#include "tools/bench/AllocationCount.h"
#include "tools/bench/Benchmarks.h"
#include "tools/bench/Scenes.h"

namespace {
std::vector<std::string> allocating;
}  // namespace

void ReportAllocations(benchmark::State& state, const std::string& name, std::uint64_t allocations) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations != 0) allocating.push_back(name);
}

namespace {

// Any bytes do for the floor: zeros go through memset, the C library's
// fastest for the machine and the size.
[[gnu::noinline]] void FillPixels(Colour* pixels, std::size_t count) {
  std::memset(pixels, 0, count * sizeof(Colour));
}

void MemoryFloor(benchmark::State& state, FrameSize size) {
  std::vector<Colour> pixels(static_cast<std::size_t>(size.width) * size.height);
  for (auto _ : state) {
    FillPixels(pixels.data(), pixels.size());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size() * sizeof(Colour)));
}

// The first frame may size buffers for the surface; every frame after it is
// steady state and is what is timed.
template <typename Draw>
void Frames(benchmark::State& state, const std::string& name, Room room, FrameSize size, Draw draw) {
  Scene scene(room, size.width, size.height);
  Surface& surface = scene.surface();
  World& world = scene.world();
  draw(surface, world);
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    draw(surface, world);
    benchmark::DoNotOptimize(surface.pixels.data());
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, name, AllocationCount() - before);
}

}  // namespace

const std::vector<const ViewKernels*>& KernelVariants() {
  static const std::vector<const ViewKernels*> variants = [] {
    const ViewKernels& reference = ReferenceKernels();
    const ViewKernels& chosen = ChosenKernels();
    std::vector<const ViewKernels*> list;
    if (&chosen == &reference) return list;
    static const ViewKernels referenceColumns{"reference-columns", reference.columns, chosen.fillRows};
    static const ViewKernels referenceFill{"reference-fill", chosen.columns, reference.fillRows};
    list = {&referenceColumns, &referenceFill};
    for (const ViewKernels* level : SupportedKernels())
      if (level != &chosen) list.push_back(level);
    return list;
  }();
  return variants;
}

std::string SizeName(FrameSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

void RegisterFrameBenchmarks() {
  for (const FrameSize size : kFrameSizes)
    benchmark::RegisterBenchmark(("MemoryFloor/" + SizeName(size)).c_str(), MemoryFloor, size)
        ->Unit(benchmark::kMicrosecond);
  for (const Room room : {Room::Start, Room::Closet, Room::Field}) {
    for (const FrameSize size : kFrameSizes) {
      const std::string name = "FirstPerson/" + std::string(RoomName(room)) + "/" + SizeName(size);
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        Frames(state, name, room, size,
               [](Surface& surface, const World& world) { DrawView3D(surface, world.grid, world.player); });
      })->Unit(benchmark::kMicrosecond);
    }
  }
  // Not targets: the start view drawn with other kernels, beside the window's
  // frames drawn with them.
  for (const ViewKernels* kernels : KernelVariants()) {
    for (const FrameSize size : kFrameSizes) {
      const std::string name = "FirstPerson/start-" + std::string(kernels->name) + "/" + SizeName(size);
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        FirstPersonFrame frame;
        frame.keepRays = false;
        Frames(state, name, Room::Start, size, [&](Surface& surface, const World& world) {
          DrawView3D(surface, world.grid, world.player, frame, *kernels);
        });
      })->Unit(benchmark::kMicrosecond);
    }
  }
  // Not a target: while an arrow key turns the view, every frame's rays point
  // elsewhere and their tangents are worked out anew.
  for (const Room room : {Room::Start, Room::Field}) {
    const std::string name = "FirstPerson/turning/" + std::string(RoomName(room)) + "/" + SizeName(kFrameSizes[0]);
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
      Frames(state, name, room, kFrameSizes[0], [](Surface& surface, World& world) {
        world.player.angle = NormaliseAngle(world.player.angle + TurnStep());
        DrawView3D(surface, world.grid, world.player);
      });
    })->Unit(benchmark::kMicrosecond);
  }
  const std::string name = "Map/start/" + SizeName(kFrameSizes[0]);
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    Frames(state, name, Room::Start, kFrameSizes[0],
           [](Surface& surface, const World& world) { DrawMap2D(surface, world.grid, world.player, BackendText()); });
  })->Unit(benchmark::kMicrosecond);
}

const std::vector<std::string>& AllocatingBenchmarks() { return allocating; }
