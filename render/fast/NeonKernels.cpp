// The lanes two doubles wide, with the NEON instructions of every arm64 processor.
#include "render/fast/FastKernels.h"
#include "render/fast/FrameScratch.h"
#include "render/fast/LaneColumns.h"

void LaneColumnsNeon(const CellGrid& grid, const Pose& eye, const Surface& surface, const RayFan& fan,
                     FirstPersonRay* rays, ColumnSpans& spans, KernelScratch& scratch) {
  lanes::LaneColumns<2>(grid, eye, surface, fan, rays, spans, ScratchOf(scratch));
}

void MarchRayBatchNeon(const RayStart& start, RayBatch& batch) { lanes::MarchRayBatch<2>(start, batch); }

void SliceBatchNeon(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch) {
  lanes::SliceBatchOf<2>(surfaceHeight, tileHeight, batch);
}
