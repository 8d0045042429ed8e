#pragma once
// Surface pixels (Colour, 0x00BBGGRR) copied into the 0x00RRGGBB layout of X11
// windows, for both ways the window puts a frame.
#include <cstddef>

#include "platform/Surface.h"

// The surface's top-left width x height pixels into rows pitch bytes apart at
// to, red and blue trading places; the top byte of each pixel becomes 0xFF:
// the layout leaves it unused, but a compositor's screenshot reads it as alpha.
void CopyRowsSwappingRedAndBlue(const Surface& surface, int width, int height, void* to, std::size_t pitch);
