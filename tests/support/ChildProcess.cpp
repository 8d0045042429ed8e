#include "tests/support/ChildProcess.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

std::string ReadAll(std::FILE* file) {
  std::string text;
  // The child wrote through a duplicate of this descriptor, which shares the file offset, so
  // reading would start at the end of the output without this.
  std::rewind(file);
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);
  return text;
}

[[noreturn]] void SetupFailed(const char* what) {
  const ssize_t ignored = write(STDERR_FILENO, what, std::strlen(what));
  static_cast<void>(ignored);
  _exit(127);
}

// In the child after fork: only async-signal-safe calls until exec.
[[noreturn]] void Exec(const ChildOptions& options, char* const* argv, char* const* envp, int out, int err) {
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) SetupFailed("child: chdir failed");
  if (options.uid) {
    const gid_t group = *options.uid;
    if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(*options.uid) != 0) SetupFailed("child: setuid failed");
  }
  alarm(options.timeoutSeconds);  // survives exec
  execve(argv[0], argv, envp);
  SetupFailed("child: exec failed");
}

}  // namespace

std::vector<std::string> EnvironmentWith(const EnvironmentChanges& changes) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool changed = false;
    for (const auto& change : changes) changed = changed || change.first == name;
    if (!changed) env.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

ChildResult RunChild(const ChildOptions& options) {
  std::vector<char*> argv;
#ifdef RAYCASTER_TEST_EMULATOR
  // A cross build's tests run under an emulator, which leaves the programs
  // they start to the kernel, and the kernel cannot run them by itself.
  static char emulator[] = RAYCASTER_TEST_EMULATOR;
  argv.push_back(emulator);
#endif
  for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envTexts = EnvironmentWith(options.env);
  std::vector<char*> envp;
  for (std::string& text : envTexts) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (!out || !err) throw std::runtime_error("tmpfile failed");
  std::fflush(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) Exec(options, argv.data(), envp.data(), fileno(out), fileno(err));
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }

  ChildResult result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakKiB = usage.ru_maxrss;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  return result;
}
