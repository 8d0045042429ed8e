/*
 * Keeps two separate totals of heap allocations by standing in for the global allocation
 * functions. Each operator new here ends in Allocate or AllocateAligned, which add to the first
 * total and then call the C library's allocator by its __libc_ names. That goes past the malloc
 * defined at the bottom, which adds to the second total, so no request is counted twice. Each
 * operator delete goes to std::free, which is not replaced and takes blocks from either route. In
 * a sanitizer build the bottom half is left out and the second total stays 0.
 */
#include "tools/bench/AllocationCount.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
// The C library's allocator underneath, for the replacements below.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
#endif

namespace {

// Both totals start from a constant, so they are ready before any dynamic initialiser runs and can
// count allocations made that early.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> cAllocations{0};

#if !defined(__SANITIZE_ADDRESS__)
void* RawMalloc(std::size_t size) { return __libc_malloc(size); }
void* RawAligned(std::size_t align, std::size_t size) { return __libc_memalign(align, size); }
#else
// malloc is the sanitizer's here, so the std::free in operator delete hands the block back to the
// allocator that made it.
void* RawMalloc(std::size_t size) { return std::malloc(size); }
void* RawAligned(std::size_t align, std::size_t size) { return std::aligned_alloc(align, size); }
#endif

void* Allocate(std::size_t size) {
  // Counted before the attempt, so a request that fails counts too. Relaxed order is enough, as
  // the total guards no other data.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here; asking for one byte gives a
  // zero-size new a real address.
  if (void* p = RawMalloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a non-zero size that is a multiple of the alignment.
  const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
  // With size 100 and alignment 64, rounded is 163 / 64 * 64 = 128; with size 0 it is 64.
  if (void* p = RawAligned(align, rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace

std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
std::uint64_t CAllocationCount() { return cAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the program, so failure becomes the null
  // that nothrow callers test for.
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
  return operator new(size, alignment, tag);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#if !defined(__SANITIZE_ADDRESS__)
// malloc and its kin replaced as well, to count what the libraries (SDL, Xlib)
// allocate. A sanitizer build keeps the sanitizer's own malloc.
extern "C" {
void* malloc(std::size_t size) noexcept {
  cAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  cAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
// Each call adds one, even when the block shrinks or stays where it is.
void* realloc(void* p, std::size_t size) noexcept {
  cAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
// aligned_alloc and posix_memalign both come through here, so neither adds to the total itself.
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  cAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  // With 8-byte pointers, alignment 24 passes the first test but fails the second, since 24 & 23
  // is 16. A rejected call is not counted, and *out is written only on success.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
