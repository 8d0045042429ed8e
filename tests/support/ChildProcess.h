#pragma once
// Runs a program as a child process and reports how it ended, what it wrote
// and the resources it took.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Changes to this process's environment for a child: a value sets, nullopt removes.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;
// This process's environment with the changes made, as NAME=VALUE texts.
std::vector<std::string> EnvironmentWith(const EnvironmentChanges& changes);

struct ChildOptions {
  std::vector<std::string> argv{};  // argv[0] is the program's path
  std::string cwd{};              // "" keeps ours
  std::optional<uid_t> uid{};     // run as this user and group (needs root)
  unsigned timeoutSeconds = 60;   // then the child is killed by SIGALRM
  EnvironmentChanges env{};       // over ours
};

struct ChildResult {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
  long peakKiB = 0;  // peak resident set size
  double seconds = 0;
};

ChildResult RunChild(const ChildOptions& options);
