#include <gtest/gtest.h>

#include <string>

#include "platform/Headless.h"

namespace {

class Recorder : public WindowEvents {
 public:
  explicit Recorder(Window& window) : window_(window) {}
  void Activate() override { log += "activate "; }
  void Resize() override {
    log += "resize " + std::to_string(static_cast<int>(window_.WindowInnerWidth())) + "x" +
           std::to_string(static_cast<int>(window_.WindowInnerHeight())) + " ";
  }
  void KeyPress(std::int16_t& code) override { log += "key " + std::to_string(code) + " "; }
  void Timer() override { log += std::string("tick") + (window_.IsKeyDown(VK_LEFT) ? "L " : " "); }
  void Unload(bool&) override { log += "unload "; }
  std::string log;

 private:
  Window& window_;
};

TEST(HeadlessWindow, ShowsThenDeliversQueuedEventsInOrder) {
  HeadlessWindow window(503, 380);
  Surface surface;
  Recorder events(window);
  window.Attach(surface, events);
  window.Show();
  window.QueueKeyPress(32);
  window.QueueResize(10, 20);
  window.QueueTick();
  window.QueueClose();
  window.HoldKeys({VK_LEFT});
  window.PumpEvents();
  window.PumpEvents();
  EXPECT_EQ(events.log, "resize 503x380 activate key 32 resize 10x20 tickL unload ");
  EXPECT_EQ(window.pumps, 2);
}

TEST(HeadlessProgram, RecordsTheBoxAndEndsByThrowing) {
  HeadlessProgram program;
  ShowErrorBox("message", "title");
  EXPECT_EQ(program.boxMessage, "message");
  EXPECT_EQ(program.boxTitle, "title");
  try {
    EndProgram(3);
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 3);
  }
}

}  // namespace
