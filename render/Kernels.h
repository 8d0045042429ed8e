#pragma once
// The two steps of a first-person frame that have fast forms: the columns
// (march, slice, span) and the row fill. The reference entries are the plain
// functions of View3D.cpp and RowFill.cpp; render/fast holds forms that give
// the same results to the bit with vector instructions (SSE2 and AVX2 on
// x86-64, the 128-bit vectors of WebAssembly), chosen once by what the
// processor has. Other processors draw with the reference alone.
#include <vector>

#include "render/View3D.h"

struct ViewKernels {
  const char* name;
  ColumnsKernel* columns;
  RowsKernel* fillRows;
};

// Every level this processor can run, the reference first and the fastest last.
const std::vector<const ViewKernels*>& SupportedKernels();
const ViewKernels& ReferenceKernels();
// The fastest supported level, which the program draws with.
const ViewKernels& ChosenKernels();
