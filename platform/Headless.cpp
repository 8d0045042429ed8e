#include "platform/Headless.h"

void HeadlessProgram::ShowErrorBox(const std::string& message, const std::string& title) {
  ++boxes;
  boxMessage = message;
  boxTitle = title;
}

void HeadlessProgram::EndProgram(int status) { throw ProgramEnded{status}; }

void HeadlessWindow::QueueResize(float innerWidth, float innerHeight) {
  queue_.push_back({Kind::Resize, 0, innerWidth, innerHeight});
}
void HeadlessWindow::QueueKeyPress(std::int16_t code) { queue_.push_back({Kind::KeyPress, code}); }
void HeadlessWindow::QueueTick() { queue_.push_back({Kind::Tick}); }
void HeadlessWindow::QueueClose() { queue_.push_back({Kind::Close}); }

void HeadlessWindow::PumpEvents() {
  ++pumps;
  while (!queue_.empty()) {
    const Event event = queue_.front();
    queue_.pop_front();
    switch (event.kind) {
      case Kind::Resize:
        innerWidth_ = event.width;
        innerHeight_ = event.height;
        events_->Resize();
        break;
      case Kind::KeyPress: {
        std::int16_t code = event.code;
        events_->KeyPress(code);
        break;
      }
      case Kind::Tick:
        events_->Timer();
        break;
      case Kind::Close: {
        bool cancel = false;
        events_->Unload(cancel);
        break;
      }
    }
  }
}
