#pragma once
#include <string>

#include "platform/Surface.h"

// Writes the surface as an 8-bit RGB PNG; false with a reason when it cannot.
bool WritePng(const Surface& surface, const std::string& path, std::string& error);
