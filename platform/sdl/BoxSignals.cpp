#include "platform/sdl/BoxSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <atomic>
#include <cstddef>
#include <iterator>
#include <mutex>

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT};
struct sigaction before[sizeof kEndingSignals / sizeof kEndingSignals[0]];

std::atomic<bool> boxShown{false};
std::atomic<pid_t> boxOwner{0};

extern "C" void EndWithBox(int) { _exit(1); }

// Runs in every child forked while a box is shown, before fork returns there:
// the child is ended as soon as the program ends, however it ends. A program
// that ended before the tie was made has left its child to another parent.
extern "C" void TieChildToProgram() {
  if (!boxShown.load()) return;
#if defined(__linux__)
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (getppid() != boxOwner.load()) _exit(1);
}

}  // namespace

BoxSignals::BoxSignals() {
  static std::once_flag registered;
  std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, TieChildToProgram); });
  boxOwner = getpid();
  boxShown = true;
  struct sigaction ending {};
  ending.sa_handler = EndWithBox;
  sigemptyset(&ending.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &ending, &before[i]);
}

BoxSignals::~BoxSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &before[i], nullptr);
  boxShown = false;
}
