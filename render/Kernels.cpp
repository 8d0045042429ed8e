/*
 * Gathers the kernel sets this processor can run into one list, built at the first call and kept
 * for the program's life. The reference is always in it; the fast sets differ in their columns and
 * share one row fill.
 */
#include "render/Kernels.h"

#include "render/RowFill.h"
#ifdef RAYCASTER_FAST_KERNELS
#include "render/fast/FastKernels.h"
#include "render/fast/FrameScratch.h"

// delete needs the complete type, hence FrameScratch.h above.
void FrameScratchDeleter::operator()(FrameScratch* scratch) const { delete scratch; }
#else
void FrameScratchDeleter::operator()(FrameScratch*) const {}  // the reference makes none
#endif

namespace {

const ViewKernels kReference{"reference", ViewColumns, FillRows};

std::vector<const ViewKernels*> Supported() {
  std::vector<const ViewKernels*> levels{&kReference};
#ifdef RAYCASTER_FAST_KERNELS
  // Static, because the list returned holds pointers to these elements; it must not grow
  // afterwards.
  static const std::vector<ViewKernels> fast = [] {
    std::vector<ViewKernels> list;
    for (const LaneLevel* lanes : SupportedLaneLevels()) list.push_back({lanes->name, lanes->columns, FillRowsByChanges});
    return list;
  }();
  for (const ViewKernels& kernels : fast) levels.push_back(&kernels);
#endif
  return levels;
}

}  // namespace

const std::vector<const ViewKernels*>& SupportedKernels() {
  static const std::vector<const ViewKernels*> levels = Supported();
  return levels;
}

const ViewKernels& ReferenceKernels() { return kReference; }

const ViewKernels& ChosenKernels() {
  // The list is never empty: without fast levels this is the reference.
  static const ViewKernels& chosen = *SupportedKernels().back();
  return chosen;
}
