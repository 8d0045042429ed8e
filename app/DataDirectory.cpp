#include "app/DataDirectory.h"

#include <filesystem>
#include <system_error>

#include "platform/Program.h"

std::string DataDirectory() {
  const std::filesystem::path program = ProgramDirectory();
  std::error_code error;
  if (std::filesystem::is_directory(program / "data", error)) return (program / "data").string();
  // ProgramDirectory is resolved, so ".." steps out of the real folder and
  // normalising the path by its text alone is safe.
  return (program / RAYCASTER_INSTALLED_DATA).lexically_normal().string();
}
