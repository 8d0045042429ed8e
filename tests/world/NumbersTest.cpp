/*
 * Checks the number helpers at the edges of their ranges: rounding to 32 and 16 bits, truncating
 * division and its remainder, and arithmetic that raises an error on overflow. Ordinary values are
 * compared directly, and failures are expected as RuntimeError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/Numbers.h"

namespace {

struct RoundCase {
  double value;
  std::int32_t expected;
};

class RoundToInt32Test : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt32Test, RoundsHalvesToEven) {
  EXPECT_EQ(RoundToInt32(GetParam().value), GetParam().expected) << "value " << GetParam().value;
}

// A half goes to the even neighbour: 127.5 up to 128, 382.5 down to 382. The range applies to the
// rounded value, so -2147483648.5 still fits as -2147483648.
INSTANTIATE_TEST_SUITE_P(Values, RoundToInt32Test,
                         testing::Values(RoundCase{127.5, 128}, RoundCase{382.5, 382}, RoundCase{164.5, 164},
                                         RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                                         RoundCase{2.4999999999999996, 2}, RoundCase{-100.3, -100},
                                         RoundCase{2147483647.4, 2147483647}, RoundCase{-2147483648.5, -2147483648},
                                         RoundCase{1e-300, 0}));

TEST(RoundToInt32, OutOfRangeAndNaNOverflow) {
  // 2147483647.5 is a tie whose even neighbour, 2147483648, no longer fits.
  for (double value : {2147483647.5, -2147483648.6, 1e300, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    try {
      RoundToInt32(value);
      ADD_FAILURE() << "no error for " << value;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.fault(), RuntimeFault::Overflow) << value;
    }
  }
}

TEST(RoundToInt16, RangeIsSixteenBits) {
  EXPECT_EQ(RoundToInt16(127.5), 128);
  EXPECT_EQ(RoundToInt16(32767.4), 32767);
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);
  EXPECT_THROW(RoundToInt16(32767.5), RuntimeError);
  EXPECT_THROW(RoundToInt16(-32768.6), RuntimeError);
}

TEST(IntegerDivision, TruncatesAndRemainderTakesDividendSign) {
  EXPECT_EQ(DivideTruncating(-10, 255), 0);
  EXPECT_EQ(RemainderTruncating(-10, 255), -10);
  EXPECT_EQ(DivideTruncating(-510, 255), -2);
  EXPECT_EQ(RemainderTruncating(765, 255), 0);
  EXPECT_THROW(DivideTruncating(1, 0), RuntimeError);
  EXPECT_THROW(RemainderTruncating(1, 0), RuntimeError);
  // The quotient would be 2147483648, one above the largest value. The remainder is a plain 0, but
  // needs care, as C++ leaves % undefined for this pair.
  EXPECT_THROW(DivideTruncating(INT32_MIN, -1), RuntimeError);
  EXPECT_EQ(RemainderTruncating(INT32_MIN, -1), 0);
}

TEST(CheckedArithmetic, OverflowRaises) {
  EXPECT_EQ(CheckedMul(16, 255), 4080);
  // The product is 2147483775, 128 too many; a factor one smaller would still fit.
  EXPECT_THROW(CheckedMul(8421505, 255), RuntimeError);
  EXPECT_THROW(CheckedAdd(INT32_MAX, 1), RuntimeError);
  EXPECT_THROW(CheckedSub(INT32_MIN, 1), RuntimeError);
}

}  // namespace
