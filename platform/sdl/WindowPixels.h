#pragma once
// Surface pixels copied into a window's memory of the same 0x00RRGGBB layout,
// where a frame cannot be drawn there directly.
#include <cstddef>

#include "platform/Surface.h"

// The surface's top-left width x height pixels into rows pitch bytes apart at
// to; the top byte of each pixel becomes 0xFF: the layout leaves it unused, but
// a compositor's screenshot reads it as alpha.
void CopyRows(const Surface& surface, int width, int height, void* to, std::size_t pitch);
