#pragma once
// While an error box is up, a termination request must still end the program.
// SDL shows the system's box from a process of its own (a fork on X11, the
// dialog program on Wayland) and waits for it, retrying the wait through any
// signal; its own handler only queues a quit that nobody reads then.

// For its lifetime SIGTERM and SIGINT end the program at once with status 1,
// as a dismissed box does, and every process forked meanwhile is ended with
// the program, so that no box outlives it.
class BoxSignals {
 public:
  BoxSignals();
  ~BoxSignals();
  BoxSignals(const BoxSignals&) = delete;
  BoxSignals& operator=(const BoxSignals&) = delete;
};
