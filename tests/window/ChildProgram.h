#pragma once
// A program run by a test in its own process group, its standard error kept in
// a file. The destructor kills whatever of the group is still running.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ChildProgramOptions {
  std::string program;
  std::vector<std::string> args;
  std::string cwd;  // "" keeps the test's own
  // Environment changes over the test's own: a value sets, nullopt removes.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  // Drops to the unprivileged uid and gid 65534 when the test runs as root.
  bool unprivileged = false;
  std::string stdoutPath = "/dev/null";
  std::string stderrPath = "/dev/null";
};

class ChildProgram {
 public:
  explicit ChildProgram(const ChildProgramOptions& options);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the process has ended within the timeout, 128 + the
  // signal number when a signal ended it; nullopt while it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running() { return !WaitForExit(std::chrono::milliseconds(0)); }
  // Resident memory from /proc/PID/status, in KiB; 0 once the process is gone.
  long ResidentKiB() const;
  // Processor time used so far, user and system, from /proc/PID/stat; 0 once the process is gone.
  double CpuSeconds() const;
  // To the process alone, as `kill PID` sends it, not to its group.
  void Signal(int signal) const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

std::string ReadTextFile(const std::string& path);

// Its parent now; 0 once it is gone.
pid_t ParentOf(pid_t pid);
// The processes whose parent is this one now.
std::vector<pid_t> ChildrenOf(pid_t parent);
// Gone, or ended and only waiting to be reaped.
bool ProcessEnded(pid_t pid);
// Its arguments, the program's name first; empty once it is gone.
std::vector<std::string> CommandLineOf(pid_t pid);
