// The lanes four doubles wide, with AVX2 and FMA instructions. Only the lanes
// are built for them: every other header they use is included here first, so
// that an inline function of it is built for every x86-64 processor and no
// copy of it made here can be taken for one made elsewhere. The lane headers
// (Lane*.h, Lanes.h) keep their functions in an unnamed namespace.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/Angles.h"
#include "render/View3D.h"
#include "render/fast/FastKernels.h"
#include "render/fast/FrameScratch.h"
#include "world/World.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "render/fast/LaneColumns.h"

void LaneColumnsAvx2(const CellGrid& grid, const Pose& eye, const Surface& surface, const RayFan& fan,
                     FirstPersonRay* rays, ColumnSpans& spans, KernelScratch& scratch) {
  lanes::LaneColumns<4>(grid, eye, surface, fan, rays, spans, ScratchOf(scratch));
}

void MarchRayBatchAvx2(const RayStart& start, RayBatch& batch) { lanes::MarchRayBatch<4>(start, batch); }

void SliceBatchAvx2(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch) {
  lanes::SliceBatchOf<4>(surfaceHeight, tileHeight, batch);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
