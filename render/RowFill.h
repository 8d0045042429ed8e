#pragma once
// The first-person image written from its columns' spans, row after row in
// memory order: writing down each column in turn would touch a new cache line
// at every pixel.
#include "platform/Surface.h"
#include "render/View3D.h"

// Every pixel of the surface: its column's colour on the rows of its span,
// background elsewhere, whatever the surface held.
RowsKernel FillRows;
