#pragma once
// Heap allocations made since the program started; this binary replaces the
// global operator new, and malloc and its kin, to count them.
#include <cstdint>

// Through operator new: the program's own.
std::uint64_t AllocationCount();
// Through malloc and its kin directly: the C libraries' (SDL, Xlib). Always 0
// in a sanitizer build, where malloc is the sanitizer's.
std::uint64_t CAllocationCount();
