#include "app/DataDirectory.h"

#include <filesystem>
#include <system_error>

std::string DataDirectory(const std::string& programDirectory) {
  const std::filesystem::path program = programDirectory;
  std::error_code error;
  if (std::filesystem::is_directory(program / "data", error)) return (program / "data").string();
  // The program's folder is resolved, so ".." steps out of the real folder and
  // normalising the path by its text alone is safe.
  return (program / RAYCASTER_INSTALLED_DATA).lexically_normal().string();
}
