// Checks Sine, Cosine and Tangent against MPFR at length, and searches for the
// arguments whose values lie nearest a rounding boundary (the hard cases that
// the tests keep as a table).
//   raycaster-trig-check [--millions N] [--search SECONDS] [--threads N]

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tools/trigonometry/Functions.h"

namespace {

using namespace trig_check;

// A double drawn evenly from [low, high], or one time in eight that scaled down
// by up to 2^-39, for the small magnitudes.
double Draw(std::mt19937_64& random, const Range& range) {
  const double x = std::uniform_real_distribution<double>(range.low, range.high)(random);
  if (random() % 8) return x;
  return std::ldexp(x, -static_cast<int>(random() % 40));
}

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
        Mpfr(range.function, y, x);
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
  if (seconds > 0) SearchHardCases(seconds, threads);
  return 0;
}
