#pragma once
// Rows of Colour pixels (0x00BBGGRR) copied into the 0x00RRGGBB layout that X11
// window surfaces use; kept free of SDL so that it can be tested on its own.
#include <cstddef>
#include <cstdint>

#include "platform/Surface.h"

// Copies count pixels, red and blue trading places; the top byte becomes 0.
void CopySwappingRedAndBlue(const Colour* from, std::uint32_t* to, std::size_t count);
