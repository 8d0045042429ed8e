#pragma once
// The two steps of a first-person frame that have fast forms: the columns
// (march, slice, span) and the row fill. The reference entries are the plain
// functions of View3D.cpp and RowFill.cpp; render/fast holds forms that give
// the same results to the bit with the vector instructions of x86-64, chosen
// once by what the processor has.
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
