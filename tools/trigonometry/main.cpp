// Checks Sine, Cosine and Tangent against MPFR at length, and searches for the
// arguments whose values lie nearest a rounding boundary (the hard cases that
// the tests keep as a table).
//   raycaster-trig-check [--millions N] [--search SECONDS] [--threads N]
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "world/Trigonometry.h"

namespace {

using trigonometry_detail::Function;

struct Range {
  Function function;
  const char* name;
  double low, high;
};

// Wider than the program's: angles in 0..2pi, their complements pi/2 - angle.
constexpr Range kRanges[] = {
    {Function::Sine, "sin", -0.5, 6.5},
    {Function::Cosine, "cos", -0.5, 6.5},
    {Function::Tangent, "tan", -5.0, 6.5},
};

int (*const kMpfr[])(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t) = {mpfr_sin, mpfr_cos, mpfr_tan};

double Ours(Function f, double x) {
  return f == Function::Sine ? Sine(x) : f == Function::Cosine ? Cosine(x) : Tangent(x);
}

// A double drawn evenly from [low, high], or one time in eight that scaled down
// by up to 2^-39, for the small magnitudes.
double Draw(std::mt19937_64& random, const Range& range) {
  const double x = std::uniform_real_distribution<double>(range.low, range.high)(random);
  if (random() % 8) return x;
  return std::ldexp(x, -static_cast<int>(random() % 40));
}

struct HardCase {
  double x, value, distance;  // distance from the nearest midpoint, in ulps of value
};

void Check(long long count, int threads) {
  std::atomic<long long> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::mt19937_64 random(1234 + t);
      mpfr_t x, y;
      mpfr_init2(x, 53);
      mpfr_init2(y, 53);
      for (long long i = t; i < count; i += threads) {
        const Range& range = kRanges[i % 3];
        const double v = Draw(random, range);
        mpfr_set_d(x, v, MPFR_RNDN);
        kMpfr[i % 3](y, x, MPFR_RNDN);
        const double expected = mpfr_get_d(y, MPFR_RNDN), got = Ours(range.function, v);
        if (got != expected && wrong++ < 20)
          std::printf("%s(%a) gives %a, MPFR %a\n", range.name, v, got, expected);
      }
      mpfr_clears(x, y, nullptr);
    });
  }
  for (std::thread& w : workers) w.join();
  std::printf("%lld arguments, %lld wrong\n", count, wrong.load());
}

void Search(double seconds, int threads) {
  std::mutex lock;
  std::vector<HardCase> best[3];
  std::vector<std::thread> workers;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::mt19937_64 random(99 + t);
      mpfr_t x, y, scaled;
      mpfr_init2(x, 53);
      mpfr_init2(y, 200);
      mpfr_init2(scaled, 200);
      std::vector<HardCase> mine[3];
      for (long long i = 0; (i & 4095) || std::chrono::steady_clock::now() < end; ++i) {
        const int f = static_cast<int>(i % 3);
        const double v = Draw(random, kRanges[f]);
        mpfr_set_d(x, v, MPFR_RNDN);
        kMpfr[f](y, x, MPFR_RNDN);
        // The value in units of its last place: the part after the point is
        // 1/2 at a midpoint.
        const long exponent = mpfr_get_exp(y);
        mpfr_mul_2si(scaled, y, 53 - exponent, MPFR_RNDN);
        mpfr_abs(scaled, scaled, MPFR_RNDN);
        mpfr_frac(scaled, scaled, MPFR_RNDN);
        const double distance = std::fabs(mpfr_get_d(scaled, MPFR_RNDN) - 0.5);
        std::vector<HardCase>& list = mine[f];
        if (list.size() < 12 || distance < list.back().distance) {
          list.push_back({v, mpfr_get_d(y, MPFR_RNDN), distance});
          std::sort(list.begin(), list.end(), [](const HardCase& a, const HardCase& b) { return a.distance < b.distance; });
          if (list.size() > 12) list.pop_back();
        }
      }
      std::lock_guard<std::mutex> hold(lock);
      for (int f = 0; f < 3; ++f) best[f].insert(best[f].end(), mine[f].begin(), mine[f].end());
      mpfr_clears(x, y, scaled, nullptr);
    });
  }
  for (std::thread& w : workers) w.join();
  for (int f = 0; f < 3; ++f) {
    std::sort(best[f].begin(), best[f].end(), [](const HardCase& a, const HardCase& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < best[f].size() && i < 8; ++i) {
      const HardCase& c = best[f][i];
      std::printf("{Function::%s, %a, %a},  // 2^%.1f ulp from a midpoint%s\n",
                  f == 0 ? "Sine" : f == 1 ? "Cosine" : "Tangent", c.x, c.value, std::log2(c.distance),
                  Ours(kRanges[f].function, c.x) == c.value ? "" : "; OURS DIFFERS");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  long long millions = 0;
  double seconds = 0;
  int threads = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--millions") millions = std::atoll(argv[i + 1]);
    else if (option == "--search") seconds = std::atof(argv[i + 1]);
    else if (option == "--threads") threads = std::max(1, std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr, "usage: raycaster-trig-check [--millions N] [--search SECONDS] [--threads N]\n");
      return 2;
    }
  }
  if (millions == 0 && seconds == 0) millions = 10;
  if (millions > 0) Check(millions * 1000000, threads);
  if (seconds > 0) Search(seconds, threads);
  return 0;
}
