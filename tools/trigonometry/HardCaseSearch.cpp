// The hard cases: runs of 2^16 consecutive doubles from random starts, where
// f(x0 + i u), in units of the value's last place, is c0 + c1 i + c2 i^2 to far
// better than 2^-40 (the cubic term is about 2^-55). Its part after the point
// is followed by second differences in 128-bit fixed point, two additions a
// double; a candidate within 2^-26 of a half is measured again with MPFR.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tools/trigonometry/Functions.h"

namespace trig_check {
namespace {

using Fixed = unsigned __int128;  // a number mod 1, in units of 2^-128

constexpr int kRun = 1 << 16;
constexpr int kPrecision = 256;

struct HardCase {
  double x, value, distance;  // distance from the midpoint, in ulps of the value
};

class Real {
 public:
  Real() { mpfr_init2(v, kPrecision); }
  ~Real() { mpfr_clear(v); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  mpfr_t v;
};

// v mod 1 as a fraction of 2^128.
Fixed FractionOf(mpfr_srcptr v) {
  Real t, word;
  mpfr_frac(t.v, v, MPFR_RNDN);
  if (mpfr_sgn(t.v) < 0) mpfr_add_ui(t.v, t.v, 1, MPFR_RNDN);
  Fixed result = 0;
  for (int i = 0; i < 2; ++i) {
    mpfr_mul_2ui(t.v, t.v, 64, MPFR_RNDN);
    mpfr_floor(word.v, t.v);
    result = (result << 64) | mpfr_get_uj(word.v, MPFR_RNDN);
    mpfr_sub(t.v, t.v, word.v, MPFR_RNDN);
  }
  return result;
}

// How far f(x) lies from the midpoint between the doubles around it, in ulps.
double DistanceFromMidpoint(Function f, double x, double& value) {
  Real arg, y;
  mpfr_set_d(arg.v, x, MPFR_RNDN);
  Mpfr(f, y.v, arg.v);
  value = mpfr_get_d(y.v, MPFR_RNDN);
  mpfr_mul_2si(y.v, y.v, 53 - mpfr_get_exp(y.v), MPFR_RNDN);
  mpfr_abs(y.v, y.v, MPFR_RNDN);
  mpfr_frac(y.v, y.v, MPFR_RNDN);
  return std::fabs(mpfr_get_d(y.v, MPFR_RNDN) - 0.5);
}

// f, f' and f'' at x.
void Derivatives(Function f, mpfr_srcptr x, mpfr_ptr d0, mpfr_ptr d1, mpfr_ptr d2) {
  Real s, c;
  mpfr_sin_cos(s.v, c.v, x, MPFR_RNDN);
  if (f == Function::Sine) {
    mpfr_set(d0, s.v, MPFR_RNDN), mpfr_set(d1, c.v, MPFR_RNDN), mpfr_neg(d2, s.v, MPFR_RNDN);
  } else if (f == Function::Cosine) {
    mpfr_set(d0, c.v, MPFR_RNDN), mpfr_neg(d1, s.v, MPFR_RNDN), mpfr_neg(d2, c.v, MPFR_RNDN);
  } else {  // tan' = 1 + tan^2, tan'' = 2 tan tan'
    mpfr_div(d0, s.v, c.v, MPFR_RNDN);
    mpfr_sqr(d1, d0, MPFR_RNDN);
    mpfr_add_ui(d1, d1, 1, MPFR_RNDN);
    mpfr_mul(d2, d0, d1, MPFR_RNDN);
    mpfr_mul_2ui(d2, d2, 1, MPFR_RNDN);
  }
}

// One run from x0; adds what lies within 2^-26 ulp of a midpoint to `found`.
void SearchRun(Function f, double x0, std::vector<HardCase>& found) {
  const double last = x0 + (kRun - 1) * (std::nextafter(x0, 1e300) - x0);
  int e0, e1;
  std::frexp(x0, &e0);
  std::frexp(last, &e1);
  if (e0 != e1 || x0 <= 0) return;  // the step u must stay the same
  Real x, d0, d1, d2, end;
  mpfr_set_d(x.v, x0, MPFR_RNDN);
  Derivatives(f, x.v, d0.v, d1.v, d2.v);
  mpfr_set_d(end.v, last, MPFR_RNDN);
  Mpfr(f, end.v, end.v);
  if (mpfr_sgn(d0.v) == 0 || mpfr_get_exp(d0.v) != mpfr_get_exp(end.v) || mpfr_sgn(d0.v) != mpfr_sgn(end.v)) return;
  // In units of the value's last place, with its sign taken off: Y(i) = c0 + c1 i + c2 i^2.
  const long scale = 53 - mpfr_get_exp(d0.v) + (e0 - 53);  // u = 2^(e0 - 53)
  const bool negative = mpfr_sgn(d0.v) < 0;
  mpfr_mul_2si(d0.v, d0.v, 53 - mpfr_get_exp(d0.v), MPFR_RNDN);
  mpfr_mul_2si(d1.v, d1.v, scale, MPFR_RNDN);
  mpfr_mul_2si(d2.v, d2.v, scale + (e0 - 53) - 1, MPFR_RNDN);
  if (negative) mpfr_neg(d0.v, d0.v, MPFR_RNDN), mpfr_neg(d1.v, d1.v, MPFR_RNDN), mpfr_neg(d2.v, d2.v, MPFR_RNDN);
  Real first, second;
  mpfr_add(first.v, d1.v, d2.v, MPFR_RNDN);  // Y(1) - Y(0)
  mpfr_mul_2ui(second.v, d2.v, 1, MPFR_RNDN);
  Fixed y = FractionOf(d0.v), step = FractionOf(first.v);
  const Fixed change = FractionOf(second.v), half = Fixed{1} << 127, near = Fixed{1} << (128 - 26);
  for (int i = 0; i < kRun; ++i) {
    const Fixed off = y > half ? y - half : half - y;
    if (off < near) {
      const double xi = x0 + i * (std::nextafter(x0, 1e300) - x0);
      double value;
      const double distance = DistanceFromMidpoint(f, xi, value);
      found.push_back({xi, value, distance});
    }
    y += step;
    step += change;
  }
}

}  // namespace

void SearchHardCases(double seconds, int threads) {
  std::mutex lock;
  std::vector<HardCase> best[3];
  std::vector<std::thread> workers;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long long runs = 0;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::mt19937_64 random(99 + t);
      std::vector<HardCase> mine[3];
      long long myRuns = 0;
      for (int f = 0; std::chrono::steady_clock::now() < end; f = (f + 1) % 3, ++myRuns) {
        const Range& range = kRanges[f];
        const double x0 = std::uniform_real_distribution<double>(range.low, range.high)(random);
        // Negative arguments as their mirror images: the values are the same up to sign.
        SearchRun(range.function, std::fabs(x0), mine[f]);
      }
      std::lock_guard<std::mutex> hold(lock);
      runs += myRuns;
      for (int f = 0; f < 3; ++f) best[f].insert(best[f].end(), mine[f].begin(), mine[f].end());
    });
  }
  for (std::thread& w : workers) w.join();
  std::printf("// %lld runs of %d doubles\n", runs, kRun);
  for (int f = 0; f < 3; ++f) {
    std::sort(best[f].begin(), best[f].end(), [](const HardCase& a, const HardCase& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < best[f].size() && i < 6; ++i) {
      const HardCase& c = best[f][i];
      std::printf("{Function::%s, %a, %a},  // 2^%.1f ulp from a midpoint%s\n", kRanges[f].name, c.x, c.value,
                  std::log2(c.distance), Ours(kRanges[f].function, c.x) == c.value ? "" : "; OURS DIFFERS");
    }
  }
}

}  // namespace trig_check
