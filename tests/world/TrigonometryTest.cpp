// Sine, Cosine and Tangent against MPFR's correctly rounded values: over the
// angles the program passes, far outside them, on the hardest cases found,
// and the quick path's error against the bound its rounding test assumes.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "world/Trigonometry.h"
#include "world/TrigonometryTables.h"

namespace {

using trigonometry_detail::Function;

const char* NameOf(Function f) { return f == Function::Sine ? "sin" : f == Function::Cosine ? "cos" : "tan"; }

double Ours(Function f, double x) { return f == Function::Sine ? Sine(x) : f == Function::Cosine ? Cosine(x) : Tangent(x); }

class Real {
 public:
  explicit Real(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
  ~Real() { mpfr_clear(value_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// f(x) to `bits` bits, rounded to nearest.
void Evaluate(Function f, double x, Real& result) {
  Real argument(53);
  mpfr_set_d(argument.get(), x, MPFR_RNDN);
  if (f == Function::Sine) mpfr_sin(result.get(), argument.get(), MPFR_RNDN);
  else if (f == Function::Cosine) mpfr_cos(result.get(), argument.get(), MPFR_RNDN);
  else mpfr_tan(result.get(), argument.get(), MPFR_RNDN);
}

// The double nearest f(x), for arguments whose values are normal doubles.
double Nearest(Function f, double x) {
  Real result(53);
  Evaluate(f, x, result);
  return mpfr_get_d(result.get(), MPFR_RNDN);
}

std::uint64_t BitsOf(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

constexpr Function kFunctions[] = {Function::Sine, Function::Cosine, Function::Tangent};

// The program's arguments with room to spare: angles are kept in 0..2pi, and
// the march takes tan(pi/2 - angle) as well as tan(angle).
struct Range {
  double low, high;
};
Range RangeOf(Function f) { return f == Function::Tangent ? Range{-5.0, 6.5} : Range{-0.5, 6.5}; }

// Random arguments of the range, the doubles next to multiples of pi/2 and to
// the edges between the quick path's table steps, and small magnitudes.
std::vector<double> ArgumentsOf(Function f, int count, std::uint64_t seed) {
  const Range range = RangeOf(f);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(range.low, range.high);
  std::vector<double> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(uniform(random));
  for (int i = 0; i < count / 8; ++i) arguments.push_back(std::ldexp(uniform(random), -static_cast<int>(random() % 60)));
  const double halfPi = 1.5707963267948966, steps = f == Function::Tangent ? 256 : 128;
  for (int k = -3; k <= 4; ++k) {
    for (int j = -101; j <= 101; ++j) {
      double x = k * halfPi + (j + 0.5) / steps;
      for (int n = 0; n < 4; ++n) x = std::nextafter(x, -10.0);
      for (int n = 0; n < 8; ++n, x = std::nextafter(x, 10.0))
        if (x >= range.low && x <= range.high) arguments.push_back(x);
    }
  }
  return arguments;
}

TEST(Trigonometry, SpecialArgumentsGiveExactValues) {
  const double nan = std::nan(""), infinity = INFINITY, tiny = std::ldexp(1.0, -28), least = std::ldexp(1.0, -1074);
  struct Case {
    Function f;
    double x, expected;
  };
  const Case cases[] = {
      {Function::Sine, 0.0, 0.0},       {Function::Sine, -0.0, -0.0},        {Function::Tangent, 0.0, 0.0},
      {Function::Tangent, -0.0, -0.0},  {Function::Cosine, 0.0, 1.0},        {Function::Cosine, -0.0, 1.0},
      {Function::Sine, least, least},   {Function::Tangent, -least, -least}, {Function::Sine, tiny, tiny},
      {Function::Tangent, tiny, tiny},  {Function::Cosine, tiny, 1.0},       {Function::Cosine, -tiny, 1.0},
      {Function::Sine, 1e-300, 1e-300}, {Function::Tangent, -1e-300, -1e-300},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BitsOf(Ours(c.f, c.x)), BitsOf(c.expected)) << NameOf(c.f) << "(" << c.x << ")";
  for (const Function f : kFunctions)
    for (const double x : {nan, infinity, -infinity}) EXPECT_TRUE(std::isnan(Ours(f, x))) << NameOf(f) << "(" << x << ")";
}

TEST(Trigonometry, AgreesWithMpfrOverTheProgramsArguments) {
  for (const Function f : kFunctions) {
    int wrong = 0;
    for (const double x : ArgumentsOf(f, 300000, 7 + static_cast<int>(f))) {
      const double expected = Nearest(f, x), got = Ours(f, x);
      if (got != expected && ++wrong <= 5) ADD_FAILURE() << NameOf(f) << "(" << std::hexfloat << x << ") gives " << got << ", not " << expected;
    }
    EXPECT_EQ(wrong, 0) << NameOf(f);
  }
}

// Beyond the quick path's reach (2^20) only the exact path works: every finite
// double still gets the nearest value, up to the largest.
TEST(Trigonometry, AgreesWithMpfrFarOutsideTheProgramsArguments) {
  std::mt19937_64 random(3);
  std::vector<double> arguments = {0x1p20, std::nextafter(0x1p20, 1e9), 1e22, 0x1.fffffffffffffp1023, -0x1p1000,
                                   0x1.921fb54442d18p+1, 0x1.921fb54442d18p+2, 0x1.2d97c7f3321d2p+2};
  for (int i = 0; i < 3000; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(1, 2)(random);
    arguments.push_back((random() & 1 ? -1 : 1) * std::ldexp(mantissa, static_cast<int>(random() % 1024)));
  }
  // The doubles nearest multiples of pi/2, where the reduction cancels most.
  for (int k = 1; k < 200000; k += 997) arguments.push_back(k * 1.5707963267948966);
  for (const Function f : kFunctions)
    for (const double x : arguments) ASSERT_EQ(Ours(f, x), Nearest(f, x)) << NameOf(f) << "(" << std::hexfloat << x << ")";
}

// The exact path alone, which the functions reach only where the quick
// estimate lies too near a rounding boundary.
TEST(Trigonometry, ExactPathAgreesWithMpfr) {
  for (const Function f : kFunctions) {
    const std::vector<double> arguments = ArgumentsOf(f, 8000, 11 + static_cast<int>(f));
    for (const double x : arguments)
      ASSERT_EQ(trigonometry_detail::Exact(f, x), Nearest(f, x)) << NameOf(f) << "(" << std::hexfloat << x << ")";
  }
}

// The quick estimate's rounding test is sound only while its error stays within
// kQuickError: measured here with a margin of 8.
TEST(Trigonometry, QuickEstimateStaysWithinTheBoundOfItsRoundingTest) {
  Real exact(300), estimate(300);
  for (const Function f : kFunctions) {
    double worst = 0, worstAt = 0;
    for (const double x : ArgumentsOf(f, 100000, 5 + static_cast<int>(f))) {
      const trigonometry_detail::Estimate e = trigonometry_detail::Quick(f, x);
      if (!e.usable || x == 0) continue;
      Evaluate(f, x, exact);
      mpfr_set_d(estimate.get(), e.value.hi, MPFR_RNDN);
      mpfr_add_d(estimate.get(), estimate.get(), e.value.lo, MPFR_RNDN);
      mpfr_sub(estimate.get(), estimate.get(), exact.get(), MPFR_RNDN);
      mpfr_div(estimate.get(), estimate.get(), exact.get(), MPFR_RNDN);
      const double error = std::fabs(mpfr_get_d(estimate.get(), MPFR_RNDN));
      if (error > worst) worst = error, worstAt = x;
    }
    EXPECT_LE(worst, trigonometry_detail::kQuickError / 8) << NameOf(f) << " at " << std::hexfloat << worstAt;
  }
}

// Found by raycaster-trig-check --search: the arguments whose values lie
// nearest the midpoint between two doubles, where the quick estimate cannot
// tell which way to round and the exact path decides. The first rows are the
// nearest of 9e11 doubles in the program's range (2^-36 to 2^-39 ulp), the
// others from an earlier, shorter search.
TEST(Trigonometry, HardestCasesFoundRoundToNearest) {
  struct Case {
    Function f;
    double x, expected;
  };
  const Case cases[] = {
      {Function::Sine, 0x1.341310a711446p-3, 0x1.32e9f6b75d351p-3},  // 2^-38.2 ulp from a midpoint
      {Function::Sine, 0x1.b74b265d214a3p+1, -0x1.25322dd50c0cdp-2},  // 2^-37.0 ulp from a midpoint
      {Function::Sine, 0x1.41edd6d96daaap+2, -0x1.e65e889f6b6e3p-1},  // 2^-37.0 ulp from a midpoint
      {Function::Sine, 0x1.9dc2c4b087d94p-2, 0x1.9297ebe755ba4p-2},  // 2^-36.8 ulp from a midpoint
      {Function::Sine, 0x1.2dfdfda467995p+2, -0x1.fffd7313432e7p-1},  // 2^-36.5 ulp from a midpoint
      {Function::Sine, 0x1.8a848a666b067p+2, -0x1.e5a590b0fc414p-4},  // 2^-36.4 ulp from a midpoint
      {Function::Cosine, 0x1.89974a9252654p-3, 0x1.f692e96c92133p-1},  // 2^-36.7 ulp from a midpoint
      {Function::Cosine, 0x1.f2f3f52b643edp+1, -0x1.745b34908458cp-1},  // 2^-36.5 ulp from a midpoint
      {Function::Cosine, 0x1.91a65dd3769c6p+2, 0x1.fffc67c4abbbp-1},  // 2^-36.4 ulp from a midpoint
      {Function::Cosine, 0x1.7e6f92c3fb07cp-2, 0x1.dcb4af734c20cp-1},  // 2^-36.0 ulp from a midpoint
      {Function::Cosine, 0x1.00c59e02ae9a1p+2, -0x1.49f7b74d1e651p-1},  // 2^-35.9 ulp from a midpoint
      {Function::Cosine, 0x1.4020bef8d06c8p+2, 0x1.246e9b156b619p-2},  // 2^-35.8 ulp from a midpoint
      {Function::Tangent, 0x1.4dec1506f5b7ap+1, -0x1.2def9f8c8e748p-1},  // 2^-39.3 ulp from a midpoint
      {Function::Tangent, 0x1.02817c4f70224p+2, 0x1.40fd3e33da754p+0},  // 2^-37.9 ulp from a midpoint
      {Function::Tangent, 0x1.cf924c73d6a8ep+1, 0x1.0a976bfe7b42bp-1},  // 2^-36.4 ulp from a midpoint
      {Function::Tangent, 0x1.478f7da40ae1dp-1, 0x1.7d054f56a1c5ap-1},  // 2^-36.4 ulp from a midpoint
      {Function::Tangent, 0x1.2ede5027399afp-1, 0x1.57f49d87ec86fp-1},  // 2^-36.2 ulp from a midpoint
      {Function::Tangent, 0x1.36cc34fd3278bp+2, -0x1.b9e9cba801b5p+2},  // 2^-36.1 ulp from a midpoint
      {Function::Sine, 0x1.2c66949299dcp+1, 0x1.6d651afb43658p-1},  // 2^-23.2 ulp from a midpoint
      {Function::Sine, 0x1.bc72ac12c529cp+1, -0x1.4c74d1a2e2895p-2},  // 2^-23.0 ulp from a midpoint
      {Function::Sine, 0x1.6cdcc40ebc838p-4, 0x1.6c614a1db67a2p-4},  // 2^-21.3 ulp from a midpoint
      {Function::Sine, 0x1.fea23490b29e8p-3, 0x1.f95bfa4dac5cdp-3},  // 2^-21.1 ulp from a midpoint
      {Function::Sine, 0x1.c14992b2fe34cp-13, 0x1.c14992795503p-13},  // 2^-20.8 ulp from a midpoint
      {Function::Sine, 0x1.151ed711e3bfdp+1, 0x1.a83d47c65e486p-1},  // 2^-20.6 ulp from a midpoint
      {Function::Sine, 0x1.78c0c28de51bap-24, 0x1.78c0c28de51b2p-24},  // 2^-20.3 ulp from a midpoint
      {Function::Sine, 0x1.4aabfa4a5023ap+2, -0x1.cc0dd79743dddp-1},  // 2^-20.2 ulp from a midpoint
      {Function::Cosine, -0x1.7b013d2e7fca7p-2, 0x1.dd543b023eecep-1},  // 2^-22.6 ulp from a midpoint
      {Function::Cosine, 0x1.2f53aab8e26f2p+2, 0x1.bbd4df06ece7ap-6},  // 2^-22.0 ulp from a midpoint
      {Function::Cosine, 0x1.6a09ed20720afp-27, 0x1.fffffffffffffp-1},  // 2^-21.8 ulp from a midpoint
      {Function::Cosine, -0x1.bc106a29bebbap-2, 0x1.d09b60e9d38c5p-1},  // 2^-21.7 ulp from a midpoint
      {Function::Cosine, 0x1.837f26986765dp+1, -0x1.fca91d1ae981bp-1},  // 2^-21.4 ulp from a midpoint
      {Function::Cosine, 0x1.999ced71d4076p+1, -0x1.ff1fb71847bcbp-1},  // 2^-21.2 ulp from a midpoint
      {Function::Cosine, 0x1.d30f7ccd7fbp+1, -0x1.bf8399bd1c96dp-1},  // 2^-21.0 ulp from a midpoint
      {Function::Cosine, 0x1.ea625a687d408p+1, -0x1.8b07a38f020f4p-1},  // 2^-20.7 ulp from a midpoint
      {Function::Tangent, -0x1.173477da15acp+2, -0x1.5edcdf79fa408p+1},  // 2^-24.8 ulp from a midpoint
      {Function::Tangent, 0x1.80e307e82fbfp-23, 0x1.80e307e82fc39p-23},  // 2^-22.9 ulp from a midpoint
      {Function::Tangent, 0x1.5b08b966251c2p+1, -0x1.d61c2a86cc944p-2},  // 2^-22.3 ulp from a midpoint
      {Function::Tangent, -0x1.5e0a7c2cdb062p+0, -0x1.36391f80864e5p+2},  // 2^-21.9 ulp from a midpoint
      {Function::Tangent, 0x1.be366c980ddcp-2, 0x1.dcc764d488d0dp-2},  // 2^-21.8 ulp from a midpoint
      {Function::Tangent, 0x1.0f8c06299f0c2p+2, 0x1.f8a2d4b4ed65dp+0},  // 2^-21.4 ulp from a midpoint
      {Function::Tangent, -0x1.dea63775f6dd3p+1, -0x1.5cab0543f50e2p-1},  // 2^-20.9 ulp from a midpoint
      {Function::Tangent, -0x1.1d5932a2623d7p+2, -0x1.ed6b1ab3df7cdp+1},  // 2^-20.6 ulp from a midpoint
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Nearest(c.f, c.x), c.expected) << "the table itself, " << NameOf(c.f) << "(" << std::hexfloat << c.x << ")";
    EXPECT_EQ(Ours(c.f, c.x), c.expected) << NameOf(c.f) << "(" << std::hexfloat << c.x << ")";
    EXPECT_EQ(trigonometry_detail::Exact(c.f, c.x), c.expected) << NameOf(c.f) << "(" << std::hexfloat << c.x << ")";
  }
}

// Each table entry is hi + lo with hi the nearest double and lo the nearest to the rest.
void ExpectPair(Function f, double x, const double* pair, bool secantSquared) {
  Real value(400), rest(400);
  Evaluate(f, x, value);
  if (secantSquared) {
    mpfr_sqr(value.get(), value.get(), MPFR_RNDN);
    mpfr_add_ui(value.get(), value.get(), 1, MPFR_RNDN);
  }
  const double hi = mpfr_get_d(value.get(), MPFR_RNDN);
  mpfr_sub_d(rest.get(), value.get(), hi, MPFR_RNDN);
  EXPECT_EQ(pair[0], hi) << NameOf(f) << (secantSquared ? " squared + 1" : "") << " at " << x;
  EXPECT_EQ(pair[1], mpfr_get_d(rest.get(), MPFR_RNDN)) << NameOf(f) << (secantSquared ? " squared + 1" : "") << " at " << x;
}

TEST(Trigonometry, TablesHoldTheirValuesToTheLastBit) {
  using namespace trigonometry_detail;
  for (int j = 0; j < 102; ++j) {
    ExpectPair(Function::Sine, j / 128.0, kSineCosineSteps[j], false);
    ExpectPair(Function::Cosine, j / 128.0, kSineCosineSteps[j] + 2, false);
  }
  for (int j = 0; j < 202; ++j) {
    ExpectPair(Function::Tangent, j / 256.0, kTangentSteps[j], false);
    ExpectPair(Function::Tangent, j / 256.0, kTangentSteps[j] + 2, true);
  }
  // The words of pi/2 and 2/pi: floor(v 2^(64*48)), least significant first.
  Real pi(3300), scaled(3300);
  mpfr_const_pi(pi.get(), MPFR_RNDD);
  mpz_t words;
  mpz_init(words);
  for (const bool half : {true, false}) {
    if (half) mpfr_div_2ui(scaled.get(), pi.get(), 1, MPFR_RNDD);
    else mpfr_ui_div(scaled.get(), 2, pi.get(), MPFR_RNDD);
    mpfr_mul_2ui(scaled.get(), scaled.get(), 64 * 48, MPFR_RNDD);
    mpfr_get_z(words, scaled.get(), MPFR_RNDD);
    const std::uint64_t* table = half ? kHalfPiWords : kTwoOverPiWords;
    for (int i = 0; i < 49; ++i)
      EXPECT_EQ(table[i], mpz_getlimbn(words, i)) << (half ? "pi/2" : "2/pi") << " word " << i;
  }
  mpz_clear(words);
}

}  // namespace
