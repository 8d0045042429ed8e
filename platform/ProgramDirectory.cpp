#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/Program.h"

std::string ProgramDirectory() {
  // Never the working directory: the map must come from beside the program.
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "raycaster: cannot find the program's own directory: %s\n", error.message().c_str());
    std::fflush(stderr);
    std::exit(1);
  }
  return exe.parent_path().string();
}
