// libFuzzer target: arbitrary bytes as a map file through the real loader,
// every outcome checked against the format. A wrong outcome aborts, which the
// fuzzer keeps as a crash input; run that input alone to read the reason.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/robustness/LoadCheck.h"

namespace {

std::filesystem::path scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

// Every input is written to the scratch file and read back, which costs far
// less on a memory file system than on a disk.
std::filesystem::path ScratchRoot() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

const std::string& MapPath() {
  static const std::string path = [] {
    std::string pattern = (ScratchRoot() / "load-map-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    scratch = pattern;
    std::atexit(RemoveScratch);
    return (scratch / "map1.txt").string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = CheckLoad({reinterpret_cast<const char*>(data), size}, MapPath());
  if (!problem.empty()) {
    std::fprintf(stderr, "wrong outcome:\n%s", problem.c_str());
    RemoveScratch();
    std::abort();
  }
  return 0;
}
