#pragma once
// A Wayland compositor of the test's own, on a thread of the test's process,
// with just what the program needs to open its window: an output, shared
// memory, the desktop shell and a keyboard. It shows every frame at once and
// answers its frame callbacks, but gives no buffer back until the test says so,
// as a compositor does that is slow to read them or has stopped. Everything
// the program commits is recorded.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "tests/window/Image.h"
#include "tests/window/XDriver.h"

class FakeCompositor {
 public:
  // Listens on a socket in a runtime folder of its own.
  FakeCompositor();
  ~FakeCompositor();
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  // What a program needs in its environment to open its window here.
  Environment ProgramEnvironment() const;

  struct Seen {
    int frames = 0;           // commits with a buffer attached
    int buffers = 0;          // distinct buffers among them
    int held = 0;             // of those, the ones not given back
    int live = 0;             // buffers the program has made and not destroyed
    // What a program must never do to a buffer the compositor holds: commit it
    // again, change its pixels (as found when it is given back), destroy it.
    int heldCommitted = 0, heldChanged = 0, heldDestroyed = 0;
    Image last;               // the last frame's pixels, 0xRRGGBB
    bool keyboardFocus = false;
  };
  Seen Now() const;

  // Gives back every buffer held.
  void ReleaseBuffers();
  // Asks the window to take a new size in pixels, as a user's resize would.
  void Configure(int width, int height);
  // Asks the window to close, as its close button would.
  void RequestClose();
  // Presses the keys in order (Linux input codes, as in <linux/input-event-codes.h>),
  // then lets them go in reverse, with the Control modifier while a Control key is down.
  void Tap(std::initializer_list<std::uint32_t> keys);

  struct State;

 private:
  std::unique_ptr<State> s_;
};
