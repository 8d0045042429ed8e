#pragma once
// Room the fast kernels keep from one frame to the next. The reference needs
// none; the fast layer defines what it holds and makes it at first use.
#include <memory>

struct FrameScratch;
struct FrameScratchDeleter {
  void operator()(FrameScratch* scratch) const;
};
using KernelScratch = std::unique_ptr<FrameScratch, FrameScratchDeleter>;
