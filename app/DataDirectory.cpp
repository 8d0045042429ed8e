#include "app/DataDirectory.h"

#include <filesystem>
#include <system_error>

#include "world/MapLoader.h"

namespace {

// The program's paths are UTF-8 on every system, whatever Windows' code page.
std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace

std::string DataDirectory(const std::string& programDirectory) {
  const std::filesystem::path program = PathOfUtf8(programDirectory);
  std::error_code error;
  if (std::filesystem::is_directory(program / "data", error)) return Utf8Of(program / "data");
  // The program's folder is resolved, so ".." steps out of the real folder and
  // normalising the path by its text alone is safe.
  return Utf8Of((program / RAYCASTER_INSTALLED_DATA).lexically_normal());
}
