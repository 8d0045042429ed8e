/*
 * Drives the headless backend as a program's loop would, and writes what each turn yields into one
 * string, so that a single comparison covers both content and order. The second test checks that
 * an error box is recorded and that ending the program throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Headless.h"
#include "platform/Backend.h"

namespace {

// What one turn of a loop takes from the backend, in its order: every event
// pending, then the tick if one is due.
std::string Turn(HeadlessBackend& backend) {
  std::string log;
  for (WindowEvent event; backend.PollEvent(event);) {
    switch (event.kind) {
      case WindowEvent::Kind::Resize:
        log += "resize " + std::to_string(static_cast<int>(backend.InnerWidth())) + "x" +
               std::to_string(static_cast<int>(backend.InnerHeight())) + " ";
        break;
      case WindowEvent::Kind::KeyPress: log += "key " + std::to_string(event.code) + " "; break;
      case WindowEvent::Kind::Close: log += "unload "; break;
      case WindowEvent::Kind::MapUnreadable: log += "unreadable " + event.mapName + " "; break;
    }
  }
  // Held keys are read at the tick, not queued: HoldKeys comes last in the test below, yet its
  // arrow marks the earlier tick.
  if (backend.TickDue()) log += std::string("tick") + (backend.KeysHeld().IsDown(kArrowLeft) ? "L " : " ");
  return log;
}

TEST(HeadlessBackend, DeliversQueuedEventsInOrderEachTurnEndingAtItsTick) {
  HeadlessBackend window(BackendText(), 503, 380);
  EXPECT_EQ(Turn(window), "") << "nothing is queued at first";
  window.QueueKeyPress(32);
  window.QueueResize(10, 20);
  window.QueueTick();
  window.QueueClose();
  window.HoldKeys({kArrowLeft});
  // Kept in a variable because the operands of + may be evaluated in either order.
  const std::string first = Turn(window);
  EXPECT_EQ(first + Turn(window), "key 32 resize 10x20 tickL unload ");
  // One for each turn, although PollEvent was called more often.
  EXPECT_EQ(window.polls, 3);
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
