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

namespace numbers_detail {
[[noreturn]] void Raise(RuntimeFault fault);

// Adding and subtracting 1.5 * 2^52 leaves a double of magnitude below 2^51
// rounded to an integer under the default round-to-nearest-even mode; without
// -ffast-math the compiler may not fold the two steps away.
inline double RoundHalfEven(double value) {
  constexpr double kShift = 6755399441055744.0;
  return (value + kShift) - kShift;
}
}  // namespace numbers_detail

// NaN fails both comparisons, so it is reported as an overflow.
inline std::int32_t RoundToInt32(double value) {
  if (!(value >= -2147483648.5 && value < 2147483647.5)) numbers_detail::Raise(RuntimeFault::Overflow);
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
