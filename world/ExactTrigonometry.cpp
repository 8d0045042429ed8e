// Fixed-point numbers of many 64-bit words, enough to work out sin, cos and tan
// of any double to a precision where the nearest double is certain. Only
// integer arithmetic decides the bits, so every target gets the same ones.
#include <array>
#include <cmath>
#include <cstdint>

#include "world/Trigonometry.h"
#include "world/TrigonometryTables.h"

namespace trigonometry_detail {
namespace {

using Word = std::uint64_t;
using Wide = unsigned __int128;
constexpr int kMaxWords = 64;

// A non-negative number: the sum of word[i] * 2^(64 * (i - fraction)).
struct Fixed {
  int fraction = 0, size = 0;
  std::array<Word, kMaxWords> word;  // only the first `size` are in use
};

Fixed Zero(int fraction, int size) {
  Fixed f;
  f.fraction = fraction;
  f.size = size;
  for (int i = 0; i < size; ++i) f.word[i] = 0;
  return f;
}

// The same number with other word counts, cut off below the new fraction.
Fixed Rescaled(const Fixed& a, int fraction, int size) {
  Fixed f = Zero(fraction, size);
  for (int i = 0; i < size; ++i) {
    const int from = i - fraction + a.fraction;
    if (from >= 0 && from < a.size) f.word[i] = a.word[from];
  }
  return f;
}

// 2^exponent; the exponent must be at least -64 * fraction.
Fixed PowerOfTwo(int exponent, int fraction, int size) {
  Fixed f = Zero(fraction, size);
  const int bit = exponent + 64 * fraction;
  f.word[bit / 64] = Word{1} << (bit % 64);
  return f;
}

bool Less(const Fixed& a, const Fixed& b) {
  for (int i = a.size - 1; i >= 0; --i)
    if (a.word[i] != b.word[i]) return a.word[i] < b.word[i];
  return false;
}

bool IsZero(const Fixed& a) {
  for (int i = 0; i < a.size; ++i)
    if (a.word[i]) return false;
  return true;
}

Fixed Add(const Fixed& a, const Fixed& b) {
  Fixed f = Zero(a.fraction, a.size);
  Word carry = 0;
  for (int i = 0; i < a.size; ++i) {
    const Wide sum = Wide{a.word[i]} + b.word[i] + carry;
    f.word[i] = static_cast<Word>(sum);
    carry = static_cast<Word>(sum >> 64);
  }
  return f;
}

// a - b for a >= b.
Fixed Subtract(const Fixed& a, const Fixed& b) {
  Fixed f = Zero(a.fraction, a.size);
  Word borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    const Word d = a.word[i] - b.word[i] - borrow;
    borrow = (a.word[i] < b.word[i]) || (a.word[i] - b.word[i] < borrow);
    f.word[i] = d;
  }
  return f;
}

// The product, cut off below the last fraction word.
Fixed Multiply(const Fixed& a, const Fixed& b) {
  std::array<Word, 2 * kMaxWords + 1> product;
  for (int i = 0; i <= a.size + b.size; ++i) product[i] = 0;
  for (int i = 0; i < a.size; ++i) {
    if (!a.word[i]) continue;
    Word carry = 0;
    for (int j = 0; j < b.size; ++j) {
      const Wide t = Wide{a.word[i]} * b.word[j] + product[i + j] + carry;
      product[i + j] = static_cast<Word>(t);
      carry = static_cast<Word>(t >> 64);
    }
    product[i + b.size] += carry;
  }
  Fixed f = Zero(a.fraction, a.size);
  for (int i = 0; i < a.size; ++i) f.word[i] = product[i + a.fraction];
  return f;
}

// a / d for 0 < d < 2^32, by halves of words, as a 64-bit division is quick everywhere.
Fixed DivideSmall(const Fixed& a, Word d) {
  Fixed f = Zero(a.fraction, a.size);
  Word remainder = 0;
  for (int i = a.size - 1; i >= 0; --i) {
    const Word high = (remainder << 32) | (a.word[i] >> 32);
    remainder = high % d;
    const Word low = (remainder << 32) | (a.word[i] & 0xffffffffu);
    remainder = low % d;
    f.word[i] = ((high / d) << 32) | (low / d);
  }
  return f;
}

// A finite non-negative double, exact when its lowest bit lies within the fraction.
Fixed FromDouble(double v, int fraction, int size) {
  Fixed f = Zero(fraction, size);
  if (v == 0) return f;
  int exponent;
  Word mantissa = static_cast<Word>(std::ldexp(std::frexp(v, &exponent), 53));
  int bit = exponent - 53 + 64 * fraction;
  if (bit < 0) {
    mantissa = -bit < 64 ? mantissa >> -bit : 0;
    bit = 0;
  }
  const int at = bit / 64, shift = bit % 64;
  f.word[at] |= mantissa << shift;
  if (shift > 11 && at + 1 < size) f.word[at + 1] |= mantissa >> (64 - shift);
  return f;
}

Word Bit(const Fixed& a, int bit) { return bit < 0 ? 0 : (a.word[bit / 64] >> (bit % 64)) & 1; }

// The nearest double, ties to even.
double Rounded(const Fixed& a) {
  int top = -1;
  for (int i = a.size - 1; i >= 0 && top < 0; --i)
    if (a.word[i]) top = 64 * i + 63 - __builtin_clzll(a.word[i]);
  if (top < 0) return 0;
  const int low = top - 52;
  Word mantissa = 0;
  for (int bit = top; bit >= low; --bit) mantissa = (mantissa << 1) | Bit(a, bit);
  bool sticky = false;
  for (int bit = low - 2; bit >= 0 && !sticky; --bit) sticky = Bit(a, bit);
  if (Bit(a, low - 1) && (sticky || (mantissa & 1))) ++mantissa;
  return std::ldexp(static_cast<double>(mantissa), low - 64 * a.fraction);
}

constexpr int kConstantWords = 48;

Fixed Constant(const std::uint64_t (&words)[kConstantWords + 1], int fraction, int size) {
  Fixed f = Zero(kConstantWords, kConstantWords + 1);
  for (int i = 0; i <= kConstantWords; ++i) f.word[i] = words[i];
  return Rescaled(f, fraction, size);
}

// sin r and cos r for 0 <= r <= 2 by their Taylor series.
void SineCosine(const Fixed& r, Fixed& sine, Fixed& cosine) {
  const Fixed square = Multiply(r, r);
  Fixed sums[2][2] = {{r, Zero(r.fraction, r.size)}, {PowerOfTwo(0, r.fraction, r.size), Zero(r.fraction, r.size)}};
  Fixed term = r;  // r^n / n!, n odd
  Fixed even = PowerOfTwo(0, r.fraction, r.size);
  for (Word n = 1; !IsZero(term) || !IsZero(even); n += 2) {
    even = DivideSmall(Multiply(even, square), n * (n + 1));
    term = DivideSmall(Multiply(term, square), (n + 1) * (n + 2));
    const int sign = (n / 2) % 2 == 0;  // the terms after the first alternate
    sums[0][sign] = Add(sums[0][sign], term);
    sums[1][sign] = Add(sums[1][sign], even);
  }
  const auto difference = [](const Fixed& a, const Fixed& b) { return Less(a, b) ? Zero(a.fraction, a.size) : Subtract(a, b); };
  sine = difference(sums[0][0], sums[0][1]);
  cosine = difference(sums[1][0], sums[1][1]);
}

struct Reduction {
  Fixed r;  // |x| - k pi/2, in 0..pi/2, to `fraction` words
  int quadrant;  // k mod 4
};

// |x| = k pi/2 + r, with pi/2 to as many more words as |x| has integer words,
// so that k pi/2 is as exact as r.
Reduction Reduce(double magnitude, int fraction) {
  int exponent;
  std::frexp(magnitude, &exponent);
  const int integerWords = exponent <= 62 ? 1 : (exponent + 63) / 64 + 1;
  const int wide = fraction + integerWords, size = wide + integerWords + 1;
  const Fixed x = FromDouble(magnitude, wide, size);
  const Fixed halfPi = Constant(kHalfPiWords, wide, size);
  const Fixed one = PowerOfTwo(0, wide, size);
  Fixed k = Rescaled(Multiply(x, Constant(kTwoOverPiWords, wide, size)), 0, size - wide);
  Fixed multiple = Multiply(Rescaled(k, wide, size), halfPi);
  while (Less(x, multiple)) {
    k = Rescaled(Subtract(Rescaled(k, wide, size), one), 0, size - wide);
    multiple = Multiply(Rescaled(k, wide, size), halfPi);
  }
  Fixed r = Subtract(x, multiple);
  int quadrant = static_cast<int>(k.word[0] & 3);
  while (!Less(r, halfPi)) {
    r = Subtract(r, halfPi);
    quadrant = (quadrant + 1) & 3;
  }
  return {Rescaled(r, fraction, fraction + 2), quadrant};
}

bool IsTiny(double x) { return std::fabs(x) < 0x1p-27; }

// The double nearest v, when every number within 2^errorExponent of v rounds
// to it; 0 when that is not certain.
double NearestOrZero(const Fixed& v, int errorExponent) {
  const Fixed error = PowerOfTwo(errorExponent, v.fraction, v.size);
  if (Less(v, error)) return 0;
  const double low = Rounded(Subtract(v, error)), high = Rounded(Add(v, error));
  return low == high ? low : 0;
}

// The same for n / d with n, d > 0, each within 2^errorExponent: a candidate
// is the nearest when n / d lies strictly between its midpoints with the
// neighbouring doubles, each comparison made with room for the errors.
double NearestQuotientOrZero(const Fixed& n, const Fixed& d, int errorExponent) {
  double candidate = Rounded(n) / Rounded(d);
  for (int tries = 0; tries < 3 && candidate > 0; ++tries) {
    const auto midpoint = [&](double neighbour) {
      return DivideSmall(Add(FromDouble(candidate, n.fraction, n.size), FromDouble(neighbour, n.fraction, n.size)), 2);
    };
    const Fixed lower = midpoint(std::nextafter(candidate, 0.0)), upper = midpoint(std::nextafter(candidate, 1e300));
    // |n - m d| moves by at most e (1 + m) from the errors, plus a unit from the product.
    int exponent;
    std::frexp(1 + Rounded(upper), &exponent);
    const Fixed room = PowerOfTwo(errorExponent + exponent + 1, n.fraction, n.size);
    const Fixed belowUpper = Multiply(upper, d), aboveLower = Multiply(lower, d);
    const bool overLower = Less(Add(aboveLower, room), n), underUpper = Less(Add(n, room), belowUpper);
    if (overLower && underUpper) return candidate;
    if (!overLower && Less(Add(n, room), aboveLower)) candidate = std::nextafter(candidate, 0.0);
    else if (!underUpper && Less(Add(belowUpper, room), n)) candidate = std::nextafter(candidate, 1e300);
    else return 0;
  }
  return 0;
}

}  // namespace

double Exact(Function function, double x) {
  if (!std::isfinite(x)) return x - x;
  // Below 2^-27 the series' second term is under a quarter of an ulp.
  if (IsTiny(x)) return function == Function::Cosine ? 1.0 : x;
  double best = 0;
  for (const int fraction : {2, 4, 8, 16, 25}) {
    const Reduction reduced = Reduce(std::fabs(x), fraction);
    Fixed sine, cosine;
    SineCosine(reduced.r, sine, cosine);
    const bool odd = reduced.quadrant & 1;
    const int errorExponent = -64 * fraction + 16;  // far above the truncations' sum
    double magnitude;
    bool negative;
    if (function == Function::Tangent) {
      const Fixed& numerator = odd ? cosine : sine;
      const Fixed& denominator = odd ? sine : cosine;
      magnitude = NearestQuotientOrZero(numerator, denominator, errorExponent);
      best = Rounded(numerator) / Rounded(denominator);
      negative = odd != (x < 0);
    } else {
      const bool isCosine = function == Function::Cosine;
      const Fixed& value = (isCosine != odd) ? cosine : sine;
      magnitude = NearestOrZero(value, errorExponent);
      best = Rounded(value);
      const int q = reduced.quadrant;
      negative = isCosine ? (q == 1 || q == 2) : ((q >= 2) != (x < 0));
    }
    if (negative) best = -best;
    if (magnitude != 0) return negative ? -magnitude : magnitude;
  }
  return best;  // no double is known to come anywhere near needing more
}

}  // namespace trigonometry_detail
