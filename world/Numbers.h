#pragma once
// The arithmetic rules every module shares: doubles become integers by rounding
// halves to even into checked 32- or 16-bit ranges, integer division truncates,
// and any overflow, division by zero, invalid operation or grid index outside
// 0..255 raises RuntimeError.
#include <cstdint>
#include <stdexcept>

enum class RuntimeFault { Overflow, DivisionByZero, InvalidOperation, OutOfRange };

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(RuntimeFault fault);
  RuntimeFault fault() const { return fault_; }

 private:
  RuntimeFault fault_;
};

// The doubles that round, halves to even, into a signed 32-bit integer: from
// kInt32RoundsFrom up to, not including, kInt32RoundsBelow.
inline constexpr double kInt32RoundsFrom = -2147483648.5;
inline constexpr double kInt32RoundsBelow = 2147483647.5;

// Adding and subtracting 1.5 * 2^52 leaves a double of magnitude below 2^51
// rounded to an integer under the default round-to-nearest-even mode; without
// -ffast-math the compiler may not fold the two steps away.
inline constexpr double kRoundingShift = 6755399441055744.0;

// Whether RoundToInt32 takes the value; NaN fails both comparisons.
inline bool RoundsIntoInt32(double value) { return value >= kInt32RoundsFrom && value < kInt32RoundsBelow; }

namespace numbers_detail {
[[noreturn]] void Raise(RuntimeFault fault);

inline double RoundHalfEven(double value) { return (value + kRoundingShift) - kRoundingShift; }
}  // namespace numbers_detail

// A NaN is reported as an overflow.
inline std::int32_t RoundToInt32(double value) {
  if (!RoundsIntoInt32(value)) numbers_detail::Raise(RuntimeFault::Overflow);
  return static_cast<std::int32_t>(numbers_detail::RoundHalfEven(value));
}

inline std::int16_t RoundToInt16(double value) {
  if (!(value >= -32768.5 && value < 32767.5)) numbers_detail::Raise(RuntimeFault::Overflow);
  return static_cast<std::int16_t>(numbers_detail::RoundHalfEven(value));
}

inline std::int32_t DivideTruncating(std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0) numbers_detail::Raise(RuntimeFault::DivisionByZero);
  if (dividend == INT32_MIN && divisor == -1) numbers_detail::Raise(RuntimeFault::Overflow);
  return dividend / divisor;
}

// The remainder that belongs to truncating division: it takes the dividend's sign.
inline std::int32_t RemainderTruncating(std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0) numbers_detail::Raise(RuntimeFault::DivisionByZero);
  if (divisor == -1) return 0;
  return dividend % divisor;
}

inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum;
  if (__builtin_add_overflow(a, b, &sum)) numbers_detail::Raise(RuntimeFault::Overflow);
  return sum;
}

inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) numbers_detail::Raise(RuntimeFault::Overflow);
  return difference;
}

inline std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
  std::int32_t product;
  if (__builtin_mul_overflow(a, b, &product)) numbers_detail::Raise(RuntimeFault::Overflow);
  return product;
}
