#pragma once
// Program-wide services: the modal error box and the end of the program. The
// backend in use installs its own box and end; without one, the box shows
// nothing and the end exits.
#include <string>

class ProgramBackend {
 public:
  virtual ~ProgramBackend() = default;
  virtual void ShowErrorBox(const std::string& message, const std::string& title) = 0;
  [[noreturn]] virtual void EndProgram(int status) = 0;
};

// Passing nullptr puts the default back.
void InstallProgramBackend(ProgramBackend* backend);

// Modal box with an error icon and one OK button; returns when it is dismissed.
void ShowErrorBox(const std::string& message, const std::string& title);
// The message as a box shows it on one line, whole: each control character,
// NUL to US and DEL, as its Unicode control picture (a line feed as U+240A).
std::string MessageForBox(const std::string& message);
// Closes the window and ends the process with the given exit status.
[[noreturn]] void EndProgram(int status);
