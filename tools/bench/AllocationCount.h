#pragma once
// Heap allocations made through operator new since the program started; this
// binary replaces the global operator new to count them.
#include <cstdint>

std::uint64_t AllocationCount();
