#pragma once
// The headless backend: a window with no screen, driven by a script of events,
// and program services that record the error box and end by throwing.
#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "platform/Program.h"
#include "platform/Window.h"

struct ProgramEnded {
  int status;
};

class HeadlessProgram : public ProgramBackend {
 public:
  HeadlessProgram() { InstallProgramBackend(this); }
  ~HeadlessProgram() override { InstallProgramBackend(nullptr); }
  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

  int boxes = 0;
  std::string boxMessage;
  std::string boxTitle;
};

class HeadlessWindow : public Window {
 public:
  HeadlessWindow(float innerWidth, float innerHeight) : innerWidth_(innerWidth), innerHeight_(innerHeight) {}

  // Queued for the next PumpEvents, in the order given.
  void QueueResize(float innerWidth, float innerHeight);
  void QueueKeyPress(std::int16_t code);
  void QueueTick();
  void QueueClose();
  // The arrow keys IsKeyDown reports as held from now on.
  void HoldKeys(std::set<int> keys) { held_ = std::move(keys); }

  float WindowInnerWidth() const override { return innerWidth_; }
  float WindowInnerHeight() const override { return innerHeight_; }
  void FocusSurface() override { ++focusCalls; }
  void PumpEvents() override;
  bool IsKeyDown(int virtualKey) const override { return held_.count(virtualKey) != 0; }

  int focusCalls = 0;
  int pumps = 0;

 private:
  enum class Kind { Resize, KeyPress, Tick, Close };
  struct Event {
    Kind kind;
    std::int16_t code = 0;
    float width = 0;
    float height = 0;
  };
  float innerWidth_;
  float innerHeight_;
  std::set<int> held_;
  std::deque<Event> queue_;
};
