#pragma once
// The benchmarks of raycaster-bench, registered under names of the form
// Group/case/WxH, and the allocation count that the frame benchmarks report.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

struct FrameSize {
  int width;
  int height;
};
inline constexpr FrameSize kFrameSizes[] = {{503, 380}, {1920, 1080}, {3840, 2160}};

std::string SizeName(FrameSize size);

struct ViewKernels;
// The first-person kernels measured against the chosen ones: every lower level
// the processor has, and the chosen level with the reference for one of the
// frame's two steps. Empty where the reference is the chosen level.
const std::vector<const ViewKernels*>& KernelVariants();

void RegisterFrameBenchmarks();
void RegisterWindowBenchmarks();

// The frame benchmarks that allocated in their steady state, in the order they
// ran; each also reports the counter "allocs", heap allocations per frame.
const std::vector<std::string>& AllocatingBenchmarks();
// Sets the counter "allocs" from the allocations made by the timed frames.
void ReportAllocations(benchmark::State& state, const std::string& name, std::uint64_t allocations);
