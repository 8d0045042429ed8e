#pragma once
// The fake compositor's inside, shared by its files. Everything but `seen`
// and `commands` belongs to the compositor's thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/window/FakeCompositor.h"

struct wl_display;
struct wl_event_loop;
struct wl_resource;
struct BufferWatch;

struct FakeSurface {
  FakeCompositor::State* state = nullptr;
  wl_resource* resource = nullptr;
  wl_resource* pendingBuffer = nullptr;
  bool attached = false;
  wl_resource* xdgSurface = nullptr;
  bool configured = false;
};

struct FakeCompositor::State {
  State();
  ~State();
  void Run();
  // Runs the work on the compositor's thread, at its next turn.
  void Post(std::function<void()> work);
  void Commit(FakeSurface& surface);
  BufferWatch& Watch(wl_resource* buffer);
  void ForgetBuffer(BufferWatch* watch);
  void CountHeld();

  TempDir runtime;
  wl_display* display = nullptr;
  wl_event_loop* loop = nullptr;
  std::atomic<bool> stop{false};
  std::thread thread;

  mutable std::mutex mutex;
  std::vector<std::function<void()>> commands;
  Seen seen;

  std::vector<FakeSurface*> surfaces;
  FakeSurface* toplevelSurface = nullptr;
  wl_resource* toplevel = nullptr;
  bool mapped = false;
  // Frame callbacks asked for and not yet committed, and those to answer.
  std::vector<std::pair<FakeSurface*, wl_resource*>> frameRequests;
  std::vector<wl_resource*> framesDue;
  std::vector<BufferWatch*> buffers;

  std::string keymap;
  std::uint32_t controlMask = 0;
  std::vector<wl_resource*> keyboards;
  int controlsDown = 0;
};

// The desktop shell (FakeShell.cpp): xdg_wm_base, and a toplevel's configure;
// a size of 0 x 0 leaves the window's size to the client.
void AddShell(FakeCompositor::State& state);
void ConfigureToplevel(FakeCompositor::State& state, FakeSurface& surface, int width = 0, int height = 0);
// The seat and its keyboard (FakeKeyboard.cpp).
void AddSeat(FakeCompositor::State& state);
// Gives the keyboard to the mapped toplevel, for every keyboard of its client.
void FocusKeyboards(FakeCompositor::State& state);
void TapKeys(FakeCompositor::State& state, const std::vector<std::uint32_t>& keys);
