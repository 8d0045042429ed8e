#include "platform/Program.h"

#include <cstdio>
#include <cstdlib>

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
