#pragma once
// The fast kernels: the columns in vector lanes, two doubles to a lane vector
// with SSE2 (which WebAssembly builds as its 128-bit vectors) and four with
// AVX2 on x86-64, two with NEON on arm64, and the row fill by changes.
#include <vector>

#include "render/View3D.h"
#include "render/fast/Batches.h"

struct LaneLevel {
  const char* name;
  // The columns of the fan in batches of kRayBatch: the march and the slices
  // in lanes, and any column the lanes leave the reference way.
  ColumnsKernel* columns;
  // MarchRay for each lane in use; a lane left for MarchRay has marched 0.
  void (*march)(const RayStart& start, RayBatch& batch);
  // ComputeWallSlice and RowsOf for each lane in use; a lane left for
  // ComputeWallSlice has sliced 0.
  void (*slice)(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch);
};

// SSE2, which every x86-64 processor has, then AVX2 where the processor has
// it and the fused multiply-add; on arm64, NEON, which every such processor has.
const std::vector<const LaneLevel*>& SupportedLaneLevels();

// FillRows by the rows where spans begin and end: a row differs from the one
// above only there.
RowsKernel FillRowsByChanges;

// The entries of each level (Sse2Kernels.cpp, Avx2Kernels.cpp, NeonKernels.cpp).
ColumnsKernel LaneColumnsSse2;
void MarchRayBatchSse2(const RayStart& start, RayBatch& batch);
void SliceBatchSse2(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch);
ColumnsKernel LaneColumnsAvx2;
void MarchRayBatchAvx2(const RayStart& start, RayBatch& batch);
void SliceBatchAvx2(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch);
ColumnsKernel LaneColumnsNeon;
void MarchRayBatchNeon(const RayStart& start, RayBatch& batch);
void SliceBatchNeon(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch);
