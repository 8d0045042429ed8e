#include "platform/web/WebWindow.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

// The page's side of each call lives in page.js, as RaycasterPage.
EM_JS(void, WebCanvasSize, (int* width, int* height), {
  const size = RaycasterPage.canvasSize();
  HEAP32[width >> 2] = size[0];
  HEAP32[height >> 2] = size[1];
});
EM_JS(void, WebPutFrame, (const void* pixels, int width, int height), {
  RaycasterPage.putFrame(HEAPU8, pixels, width, height);
});
EM_JS(int, WebNextKey, (), { return RaycasterPage.nextKey(); });
EM_JS(int, WebKeyHeld, (int virtualKey), { return RaycasterPage.keyHeld(virtualKey) ? 1 : 0; });
EM_JS(void, WebFocusCanvas, (), { RaycasterPage.focusCanvas(); });
EM_JS(void, WebShowErrorBox, (const char* message, const char* title, int writtenLines), {
  RaycasterPage.showErrorBox(UTF8ToString(message), UTF8ToString(title), writtenLines);
});
// The program's stack goes away by an exception that the runtime takes as the
// end of the program, whoever started the call: the first run or a frame.
EM_JS(void, WebEndProgram, (int status), {
  RaycasterPage.endProgram(status);
  throw 'unwind';
});
// The one function the program waits in: the stack from main down to here is
// saved, the browser runs until its next animation frame, and the stack comes
// back. A program that ended meanwhile leaves its exception with the frame;
// any other failure (a trap, a canvas the browser refuses) ends it with the box.
EM_JS(void, WebWaitForFrame, (), {
  Asyncify.handleSleep(function(wakeUp) {
    requestAnimationFrame(function() {
      if (RaycasterPage.ended) return;
      try {
        wakeUp();
      } catch (e) {
        if (e === 'unwind' || e instanceof ExitStatus) return;
        RaycasterPage.showErrorBox('The program failed: ' + e, 'Operation aborted');
        RaycasterPage.endProgram(1);
      }
    });
  });
});

namespace {

constexpr auto kTickInterval = std::chrono::milliseconds(20);

// The canvas takes bytes red, green, blue, alpha: 0xAABBGGRR read as a word.
// Shifts and masks that the compiler turns into 128-bit vector code.
void ToCanvasOrder(Colour* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Colour p = pixels[i];
    pixels[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
}

}  // namespace

WebWindow::WebWindow() {
  WebCanvasSize(&width_, &height_);
  InstallProgramBackend(this);
}

WebWindow::~WebWindow() { InstallProgramBackend(nullptr); }

void WebWindow::FocusSurface() { WebFocusCanvas(); }

bool WebWindow::IsKeyDown(int virtualKey) const { return WebKeyHeld(virtualKey) != 0; }

void WebWindow::PumpEvents() {
  Present();
  drawn_ = true;
  WebWaitForFrame();
  FollowCanvasSize();
  DeliverEvents();
  // Frames come every 16.7 ms at 60 Hz, so a tick falls due in the midst of
  // one: the next is due 20 ms after this one was, not after this frame, or
  // the keys would tick only every other frame. After a long pause (a hidden
  // page draws no frames) the count starts again from now.
  const auto now = std::chrono::steady_clock::now();
  if (now - lastTick_ >= kTickInterval) {
    lastTick_ = now - lastTick_ >= 2 * kTickInterval ? now : lastTick_ + kTickInterval;
    events_->Timer();
  }
}

// Converted in place, since every frame is drawn anew.
void WebWindow::Present() {
  if (!drawn_ || surface_->width <= 0 || surface_->height <= 0) return;
  ToCanvasOrder(surface_->pixels.data(), surface_->pixels.size());
  WebPutFrame(surface_->pixels.data(), surface_->width, surface_->height);
}

void WebWindow::FollowCanvasSize() {
  int width = 0, height = 0;
  WebCanvasSize(&width, &height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  events_->Resize();
}

void WebWindow::DeliverEvents() {
  for (int code = WebNextKey(); code >= 0; code = WebNextKey()) {
    std::int16_t typed = static_cast<std::int16_t>(code);
    events_->KeyPress(typed);
  }
}

// The box's message has just gone to standard error too, a console line for
// each of its lines; the page keeps the box's one line in their place.
void WebWindow::ShowErrorBox(const std::string& message, const std::string& title) {
  const int writtenLines = 1 + static_cast<int>(std::count(message.begin(), message.end(), '\n'));
  WebShowErrorBox(MessageForBox(message).c_str(), title.c_str(), writtenLines);
}

void WebWindow::EndProgram(int status) {
  WebEndProgram(status);
  std::abort();  // the call above never returns
}
