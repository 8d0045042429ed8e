#pragma once
// The headless backend: a window with no screen, driven by a script of events,
// that draws into a plain surface and leaves the error box and the end to the
// program's services as installed; and services that record the box and end
// by throwing, for tests.
#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "platform/Backend.h"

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

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(const TextDrawer& text, float innerWidth, float innerHeight, std::string programDirectory = {});

  // Queued in the order given. A turn's events end at a queued tick, which
  // the turn's TickDue then takes.
  void QueueResize(float innerWidth, float innerHeight);
  void QueueKeyPress(std::int16_t code);
  void QueueTick();
  void QueueClose();
  // The arrow keys KeysHeld reports from now on.
  void HoldKeys(std::set<int> keys) { held_ = std::move(keys); }

  float InnerWidth() const override { return innerWidth_; }
  float InnerHeight() const override { return innerHeight_; }
  bool PollEvent(WindowEvent& event) override;
  bool TickDue() override;
  HeldKeys KeysHeld() const override { return HeldKeys::Of(held_); }
  void FocusDrawingArea() override { ++focusCalls; }
  Surface& FrameSurface(float width, float height) override;
  void Present(const ShownView& shown) override;
  void ReleaseSurfaces() override { surface = Surface{}; }
  const TextDrawer& Text() const override { return text_; }
  std::string ProgramDirectory() const override { return programDirectory_; }
  void ShowErrorBox(const std::string& message, const std::string& title) override;
  [[noreturn]] void EndProgram(int status) override;

  Surface surface;  // every frame's
  ShownView shown;  // the last frame's
  int presents = 0;
  int polls = 0;
  int focusCalls = 0;

 private:
  struct Queued {
    bool tick = false;
    WindowEvent event;
    float width = 0;
    float height = 0;
  };
  const TextDrawer& text_;
  float innerWidth_;
  float innerHeight_;
  std::string programDirectory_;
  std::set<int> held_;
  std::deque<Queued> queue_;
};
