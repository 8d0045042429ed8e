#pragma once
// The steps of three groups of four rays through cells known to be open floor:
// the march's innermost loop, in AVX2 assembly. Written out so that the twelve
// offsets and points stay in registers from step to step, which the compiler
// does not manage here: it kept some offsets in memory, and every step waited
// for them. Each instruction is the lane arithmetic of the C++ steps, in the
// same order for every value, so the results are the same to the bit.
#include <cstdint>

namespace lanes {

using Doubles4 = double __attribute__((vector_size(32)));
using Masks4 = std::int64_t __attribute__((vector_size(32)));

// What the steps of one group read, and what they leave in it.
struct alignas(32) OpenFloorGroup {
  Doubles4 edgeX, edgeY, ofComplement, ofAngle;
  Masks4 leftward, up;
  Masks4 horizontal;   // out: the last step crossed the top or bottom edge
  Masks4 horizontals;  // in and out: the number of such steps, in each lane
};

struct alignas(32) OpenFloorConstants {
  Doubles4 zero, size, inverse;  // 0, the cell size and its reciprocal
  Masks4 found;                  // in and out: cleared where a step found no boundary
};

// One step of one group, whose OpenFloorGroup lies g bytes into `groups`.
// ymm12 to ymm15 hold what the step works out on the way.
#define OPEN_FLOOR_STEP(ox, oy, ex, ey, g)                                                              \
  /* ymm12 = the step to the left or right edge along x, ymm13 along y */                             \
  "vmovapd " g "+0(%[groups]), %%ymm12\n\t"                                                          \
  "vsubpd %t[" ox "], %%ymm12, %%ymm12\n\t"                                                          \
  "vmulpd " g "+96(%[groups]), %%ymm12, %%ymm13\n\t"                                                 \
  /* where the ray would end: ymm12 x, ymm13 y; ymm15 whether that edge is met within the cell */    \
  "vaddpd %t[" ex "], %%ymm12, %%ymm12\n\t"                                                          \
  "vaddpd %t[" oy "], %%ymm13, %%ymm14\n\t"                                                          \
  "vaddpd %t[" ey "], %%ymm13, %%ymm13\n\t"                                                          \
  "vcmpgepd 0(%[constants]), %%ymm14, %%ymm15\n\t"                                                   \
  "vcmplepd 32(%[constants]), %%ymm14, %%ymm14\n\t"                                                  \
  "vandpd %%ymm14, %%ymm15, %%ymm15\n\t"                                                             \
  /* the step to the top or bottom edge: y into ey, x in ymm14, then the point where it meets it */ \
  "vmovapd " g "+32(%[groups]), %%ymm14\n\t"                                                         \
  "vsubpd %t[" oy "], %%ymm14, %%ymm14\n\t"                                                          \
  "vaddpd %%ymm14, %t[" ey "], %t[" ey "]\n\t"                                                       \
  "vmulpd " g "+64(%[groups]), %%ymm14, %%ymm14\n\t"                                                 \
  "vaddpd %%ymm14, %t[" ox "], %t[" ox "]\n\t"                                                       \
  "vaddpd %t[" ex "], %%ymm14, %%ymm14\n\t"                                                          \
  /* oy = whether the top or bottom edge is met within the cell: the step taken */                  \
  "vcmpgepd 0(%[constants]), %t[" ox "], %t[" oy "]\n\t"                                             \
  "vcmplepd 32(%[constants]), %t[" ox "], %t[" ox "]\n\t"                                            \
  "vandpd %t[" ox "], %t[" oy "], %t[" oy "]\n\t"                                                    \
  "vorpd %t[" oy "], %%ymm15, %%ymm15\n\t"                                                           \
  "vandpd 96(%[constants]), %%ymm15, %%ymm15\n\t"                                                    \
  "vmovapd %%ymm15, 96(%[constants])\n\t"                                                            \
  "vblendvpd %t[" oy "], %%ymm14, %%ymm12, %t[" ex "]\n\t"                                           \
  "vblendvpd %t[" oy "], %t[" ey "], %%ymm13, %t[" ey "]\n\t"                                        \
  "vmovapd %t[" oy "], " g "+192(%[groups])\n\t"                                                     \
  "vmovdqa " g "+224(%[groups]), %%ymm12\n\t"                                                        \
  "vpsubq %t[" oy "], %%ymm12, %%ymm12\n\t"                                                          \
  "vmovdqa %%ymm12, " g "+224(%[groups])\n\t"                                                        \
  /* the offsets from the rounded point's remainders; 255 for 0 after a step left or up */          \
  "vroundpd $8, %t[" ex "], %%ymm12\n\t"                                                             \
  "vmulpd 64(%[constants]), %%ymm12, %%ymm13\n\t"                                                    \
  "vroundpd $11, %%ymm13, %%ymm13\n\t"                                                               \
  "vfnmadd231pd 32(%[constants]), %%ymm13, %%ymm12\n\t"                                              \
  "vcmpeqpd 0(%[constants]), %%ymm12, %%ymm13\n\t"                                                   \
  "vandnpd %%ymm13, %t[" oy "], %%ymm13\n\t"                                                         \
  "vandpd " g "+128(%[groups]), %%ymm13, %%ymm13\n\t"                                                \
  "vblendvpd %%ymm13, 32(%[constants]), %%ymm12, %t[" ox "]\n\t"                                     \
  "vroundpd $8, %t[" ey "], %%ymm12\n\t"                                                             \
  "vmulpd 64(%[constants]), %%ymm12, %%ymm13\n\t"                                                    \
  "vroundpd $11, %%ymm13, %%ymm13\n\t"                                                               \
  "vfnmadd231pd 32(%[constants]), %%ymm13, %%ymm12\n\t"                                              \
  "vcmpeqpd 0(%[constants]), %%ymm12, %%ymm13\n\t"                                                   \
  "vandpd %t[" oy "], %%ymm13, %%ymm13\n\t"                                                          \
  "vandpd " g "+160(%[groups]), %%ymm13, %%ymm13\n\t"                                                \
  "vblendvpd %%ymm13, 32(%[constants]), %%ymm12, %t[" oy "]\n\t"

// Takes `steps` (at least 1) steps of every ray. Each step: the top or bottom
// edge if the ray meets it within the cell, else the left or right edge; the
// point moves by the step; the offsets come from the point's remainders.
// `found` is cleared in the lanes where neither edge was met on some step.
[[gnu::always_inline]] inline void StepThroughOpenFloor(OpenFloorGroup (&groups)[3], OpenFloorConstants& constants,
                                                        Doubles4 (&offsetX)[3], Doubles4 (&offsetY)[3],
                                                        Doubles4 (&endX)[3], Doubles4 (&endY)[3], int steps) {
  static_assert(sizeof(OpenFloorGroup) == 256 && sizeof(OpenFloorConstants) == 128);
  asm volatile(
      "1:\n\t" OPEN_FLOOR_STEP("ox0", "oy0", "ex0", "ey0", "0")
          OPEN_FLOOR_STEP("ox1", "oy1", "ex1", "ey1", "256")
              OPEN_FLOOR_STEP("ox2", "oy2", "ex2", "ey2", "512") "dec %[steps]\n\t"
                                                                  "jnz 1b\n\t"
      : [ox0] "+x"(offsetX[0]), [oy0] "+x"(offsetY[0]), [ex0] "+x"(endX[0]), [ey0] "+x"(endY[0]),
        [ox1] "+x"(offsetX[1]), [oy1] "+x"(offsetY[1]), [ex1] "+x"(endX[1]), [ey1] "+x"(endY[1]),
        [ox2] "+x"(offsetX[2]), [oy2] "+x"(offsetY[2]), [ex2] "+x"(endX[2]), [ey2] "+x"(endY[2]),
        [steps] "+r"(steps)
      : [groups] "r"(groups), [constants] "r"(&constants)
      : "xmm12", "xmm13", "xmm14", "xmm15", "memory", "cc");
}

#undef OPEN_FLOOR_STEP

}  // namespace lanes
