#include "tests/window/ChildProgram.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace {

constexpr uid_t kNobody = 65534;

// The pointers lead into the strings themselves, so texts must stay alive and unchanged until
// execve. They are built before the fork because the child may not allocate memory.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void BecomeProgram(const ChildProgramOptions& options, char** argv, char** envp, int out, int err) {
  setpgid(0, 0);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
  if (options.unprivileged && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
  }
  execve(options.program.c_str(), argv, envp);
  _exit(127);
}

// The fields of /proc/PID/stat after the command name, from the state on;
// empty once the process is gone.
std::vector<std::string> StatFields(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks; the fields after it do not.
  const std::size_t end = text.rfind(')');
  if (end == std::string::npos) return {};
  std::istringstream in(text.substr(end + 1));
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

}  // namespace

ChildProgram::ChildProgram(const ChildProgramOptions& options) {
  std::vector<std::string> argTexts{options.program};
  argTexts.insert(argTexts.end(), options.args.begin(), options.args.end());
  std::vector<std::string> envTexts = EnvironmentWith(options.env);
  std::vector<char*> argv = Pointers(argTexts), envp = Pointers(envTexts);
  const int out = open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(options.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || err < 0) throw std::runtime_error("cannot open the child's output files");
  pid_ = fork();
  if (pid_ == 0) BecomeProgram(options, argv.data(), envp.data(), out, err);
  close(out);
  close(err);
  if (pid_ < 0) throw std::runtime_error("fork failed");
  setpgid(pid_, pid_);  // also from here, so that the group exists before any kill
}

ChildProgram::~ChildProgram() {
  // Once status_ is set the process has been collected and its number may belong to another one,
  // so it must not be signalled.
  if (pid_ <= 0 || status_) return;
  kill(-pid_, SIGKILL);  // the group: an error box may run in a process of its own
  // Collects the killed child, which would otherwise stay behind as a zombie.
  waitpid(pid_, nullptr, 0);
}

std::optional<int> ChildProgram::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    const pid_t got = waitpid(pid_, &raw, WNOHANG);
    if (got == pid_) {
      // A program ended by SIGKILL, signal 9, gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    // The deadline is checked after the poll, so a timeout of 0, as Running uses, still looks
    // once.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

long ChildProgram::ResidentKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  // A line such as "VmRSS:    5120 kB" gives 5120, since atol skips the blanks and stops at the
  // unit.
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

double ChildProgram::CpuSeconds() const {
  const std::vector<std::string> fields = StatFields(pid_);
  // utime and stime are fields 14 and 15; field 3, the state, comes first here.
  if (fields.size() < 13) return 0;
  const unsigned long long user = std::stoull(fields[11]), system = std::stoull(fields[12]);
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void ChildProgram::Signal(int signal) const { kill(pid_, signal); }

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ParentOf(std::stoi(name)) == parent) children.push_back(std::stoi(name));
  }
  return children;
}

pid_t ParentOf(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  return fields.size() > 1 ? std::stoi(fields[1]) : 0;
}

bool ProcessEnded(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  return fields.empty() || fields[0] == "Z" || fields[0] == "X";
}

std::vector<std::string> CommandLineOf(pid_t pid) {
  const std::string text = ReadTextFile("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> args;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\0', start);
    args.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return args;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
