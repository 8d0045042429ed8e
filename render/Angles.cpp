/*
 * Stops the build if an angle constant loses its exact value.
 */
#include "render/Angles.h"

static_assert(kHalfPi == 1.570796326794895);
static_assert(kThreeHalvesPi == 4.712388980384685);
static_assert(kTwoPi == 2 * kPi && 9.42477796076937 == 3 * kPi);
