#pragma once
// The program's command line: raycaster [MAP], raycaster --help | --version.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  // The map the user named; without one the program reads its own.
  std::optional<std::string> mapPath;
  std::string error;  // why a Wrong command line is wrong
};

// Takes the arguments after the program name, in order: the first --help,
// --version or fault decides; "--" ends the options.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kProgramUsage;
// The usage, then the map lookup, the keys and the options.
std::string ProgramHelp();
// "raycaster VERSION" and a line end.
std::string ProgramVersion();
