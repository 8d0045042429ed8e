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
  // In UTF-8 these bytes are never part of a longer sequence. Their pictures
  // are U+2400 to U+241F and U+2421, all three bytes E2 90 xx.
  std::string shown;
  for (char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      const unsigned picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
      shown += {'\xE2', '\x90', static_cast<char>(0x80 | (picture & 0x3F))};
    } else {
      shown += c;
    }
  }
  return shown;
}

void EndProgram(int status) {
  installed->EndProgram(status);
  std::abort();  // a backend's end never returns
}
