#include "render/fast/FastKernels.h"

namespace {

#if defined(__aarch64__)
// Every arm64 processor has NEON, two doubles to a vector.
const LaneLevel kNeon{"neon", LaneColumnsNeon, MarchRayBatchNeon, SliceBatchNeon};

std::vector<const LaneLevel*> Supported() { return {&kNeon}; }
#else
const LaneLevel kSse2{"sse2", LaneColumnsSse2, MarchRayBatchSse2, SliceBatchSse2};

#if defined(__EMSCRIPTEN__)
// WebAssembly has the two-lane vectors alone and no way to ask for more.
std::vector<const LaneLevel*> Supported() { return {&kSse2}; }
#else
const LaneLevel kAvx2{"avx2", LaneColumnsAvx2, MarchRayBatchAvx2, SliceBatchAvx2};

std::vector<const LaneLevel*> Supported() {
  std::vector<const LaneLevel*> levels{&kSse2};
  // The four-lane march also fuses a multiply and a subtraction whose product
  // is exact, which every processor with AVX2 but a rare few can do.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) levels.push_back(&kAvx2);
  return levels;
}
#endif
#endif

}  // namespace

const std::vector<const LaneLevel*>& SupportedLaneLevels() {
  static const std::vector<const LaneLevel*> levels = Supported();
  return levels;
}
