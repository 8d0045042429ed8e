/*
 * Plays a queued script of events and ticks to the frame loop in place of a real window, and
 * counts what the loop does with it. PollEvent and TickDue share one queue, and each takes from
 * the front only what is its own kind. Queued as resize, tick, key press, the first turn gets the
 * resize and the tick, the second the key press.
 */
#include "platform/Headless.h"

#include <utility>

void HeadlessProgram::ShowErrorBox(const std::string& message, const std::string& title) {
  ++boxes;
  boxMessage = message;
  boxTitle = title;
}

// The exception is no bad_alloc, so it passes through RunTurn's catch and out to the test.
void HeadlessProgram::EndProgram(int status) { throw ProgramEnded{status}; }

HeadlessBackend::HeadlessBackend(const TextDrawer& text, float innerWidth, float innerHeight,
                                 std::string programDirectory)
    : text_(text), innerWidth_(innerWidth), innerHeight_(innerHeight), programDirectory_(std::move(programDirectory)) {}

void HeadlessBackend::QueueResize(float innerWidth, float innerHeight) {
  queue_.push_back({.event = {WindowEvent::Kind::Resize}, .width = innerWidth, .height = innerHeight});
}
void HeadlessBackend::QueueKeyPress(std::int16_t code) {
  queue_.push_back({.event = {WindowEvent::Kind::KeyPress, code}});
}
void HeadlessBackend::QueueTick() { queue_.push_back({.tick = true, .event = {}}); }
void HeadlessBackend::QueueClose() { queue_.push_back({.event = {WindowEvent::Kind::Close}}); }

bool HeadlessBackend::PollEvent(WindowEvent& event) {
  if (queue_.empty() || queue_.front().tick) return false;
  // Counts events handed out, not calls that find none.
  ++polls;
  const Queued queued = queue_.front();
  queue_.pop_front();
  // The new size takes effect only as its event is taken, so InnerWidth and InnerHeight agree with
  // the events seen so far.
  if (queued.event.kind == WindowEvent::Kind::Resize) {
    innerWidth_ = queued.width;
    innerHeight_ = queued.height;
  }
  event = queued.event;
  return true;
}

bool HeadlessBackend::TickDue() {
  if (queue_.empty() || !queue_.front().tick) return false;
  queue_.pop_front();
  return true;
}

Surface& HeadlessBackend::FrameSurface(float width, float height) {
  SetSurfaceSize(surface, width, height);
  return surface;
}

void HeadlessBackend::Present(const ShownView& view) {
  ++presents;
  shown = view;
}

// The leading :: picks the free function; without it the method would call itself.
void HeadlessBackend::ShowErrorBox(const std::string& message, const std::string& title) {
  ::ShowErrorBox(message, title);
}

void HeadlessBackend::EndProgram(int status) { ::EndProgram(status); }
