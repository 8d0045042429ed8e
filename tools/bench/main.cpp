// raycaster-bench: the cost of a frame, against the cost of touching every
// pixel once. Takes the usual benchmark flags, and --expect-no-allocs to fail
// when any frame benchmark allocated in its steady state.
#include <cstdio>
#include <cstring>

#include "tools/bench/Benchmarks.h"

namespace {

// Removes the flag from the arguments; true when it was there.
bool TakeFlag(int& argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) != 0) continue;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool expectNoAllocs = TakeFlag(argc, argv, "--expect-no-allocs");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterFrameBenchmarks();
  RegisterWindowBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (expectNoAllocs && !AllocatingBenchmarks().empty()) {
    for (const std::string& name : AllocatingBenchmarks())
      std::fprintf(stderr, "raycaster-bench: %s allocates per frame\n", name.c_str());
    return 1;
  }
  return 0;
}
