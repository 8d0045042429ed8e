// The lanes two doubles wide, with the SSE2 instructions of every x86-64 processor.
#include "render/fast/FastKernels.h"
#include "render/fast/FrameScratch.h"
#include "render/fast/LaneColumns.h"

void LaneColumnsSse2(const CellGrid& grid, const Pose& eye, const Surface& surface, const RayFan& fan,
                     FirstPersonRay* rays, ColumnSpans& spans, KernelScratch& scratch) {
  lanes::LaneColumns<2>(grid, eye, surface, fan, rays, spans, ScratchOf(scratch));
}

void MarchRayBatchSse2(const RayStart& start, RayBatch& batch) { lanes::MarchRayBatch<2>(start, batch); }

void SliceBatchSse2(double surfaceHeight, std::int16_t tileHeight, SliceBatch& batch) {
  lanes::SliceBatchOf<2>(surfaceHeight, tileHeight, batch);
}
