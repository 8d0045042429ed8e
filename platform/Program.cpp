#include "platform/Program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

class ExitOnly : public ProgramBackend {
 public:
  void ShowErrorBox(const std::string&, const std::string&) override {}
  [[noreturn]] void EndProgram(int status) override {
    std::fflush(nullptr);
    std::exit(status);
  }
};

ExitOnly exitOnly;
ProgramBackend* installed = &exitOnly;

}  // namespace

void InstallProgramBackend(ProgramBackend* backend) { installed = backend ? backend : &exitOnly; }

void ShowErrorBox(const std::string& message, const std::string& title) { installed->ShowErrorBox(message, title); }

std::string MessageForBox(const std::string& message) {
  std::string shown;
  for (char c : message) shown += c == '\0' ? std::string("\u2400") : std::string(1, c);
  return shown;
}

void EndProgram(int status) {
  installed->EndProgram(status);
  std::abort();  // a backend's end never returns
}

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
