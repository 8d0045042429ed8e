#include "platform/web/WebWindow.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/web/GlyphText.h"

// The page's side of each call lives in page.js, as RaycasterPage.
EM_JS(void, WebCanvasSize, (int* width, int* height), {
  const size = RaycasterPage.canvasSize();
  HEAP32[width >> 2] = size[0];
  HEAP32[height >> 2] = size[1];
});
EM_JS(void, WebPutFrame, (const void* pixels, int width, int height), {
  RaycasterPage.putFrame(HEAPU8, pixels, width, height);
});
EM_JS(void, WebNameKey, (const char* name, int code), { RaycasterPage.nameKey(UTF8ToString(name), code); });
EM_JS(int, WebNextKey, (), { return RaycasterPage.nextKey(); });
EM_JS(int, WebHeldArrows, (), { return RaycasterPage.heldArrows(); });
// Of the map nextKey said could not be read: part 0 the name, 1 the reason;
// the length in UTF-8 with size 0, else copied.
EM_JS(int, WebUnreadableMap, (int part, char* to, int size), {
  const text = RaycasterPage.unreadableMap(part ? 'reason' : 'name');
  if (size === 0) return lengthBytesUTF8(text);
  stringToUTF8(text, to, size);
  return 0;
});
EM_JS(void, WebTakeUnreadableMap, (), { RaycasterPage.takeUnreadableMap(); });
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
// main gives the browser back its thread, the runtime staying, and the page
// runs a turn in each frame it draws from then on.
EM_JS(void, WebRunFrames, (), {
  RaycasterPage.runFrames(Module['_RaycasterTurn']);
  throw 'unwind';
});

namespace {

// The canvas takes bytes red, green, blue, alpha: 0xAABBGGRR read as a word.
// Shifts and masks that the compiler turns into 128-bit vector code.
void ToCanvasOrder(Colour* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Colour p = pixels[i];
    pixels[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
}

// The browser's names of the keys the program takes, with the numbers it
// takes them by; the page knows the keys by name alone.
struct NamedKey {
  const char* name;
  int code;
};
constexpr NamedKey kArrows[] = {
    {"ArrowLeft", kArrowLeft}, {"ArrowUp", kArrowUp}, {"ArrowRight", kArrowRight}, {"ArrowDown", kArrowDown}};
// What nextKey gives for a chosen map the page could not read.
constexpr int kUnreadableMap = -2;
constexpr NamedKey kTypedKeys[] = {
    {"Enter", kEnterKey}, {"Escape", kEscapeKey}, {"Backspace", kBackspaceKey}, {"Tab", kTabKey}};

std::function<void()>* running = nullptr;
const WebWindow* shown = nullptr;

}  // namespace

// For the page's script: a turn of the loop, and where the player stands in
// the frame on the canvas.
extern "C" {
EMSCRIPTEN_KEEPALIVE void RaycasterTurn() {
  if (running) (*running)();
}
EMSCRIPTEN_KEEPALIVE double RaycasterPlayerX() { return shown ? shown->Shown().playerX : 0; }
EMSCRIPTEN_KEEPALIVE double RaycasterPlayerY() { return shown ? shown->Shown().playerY : 0; }
EMSCRIPTEN_KEEPALIVE double RaycasterPlayerAngle() { return shown ? shown->Shown().playerAngle : 0; }
EMSCRIPTEN_KEEPALIVE int RaycasterView3D() { return shown && shown->Shown().firstPerson ? 1 : 0; }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::unique_ptr<Backend> OpenBackend(const WindowOptions&) { return std::make_unique<WebWindow>(); }

const TextDrawer& BackendText() { return ReadoutText(); }

std::string BackendProgramDirectory() { return "/"; }

WebWindow::WebWindow() {
  // The arrows as bits of WebHeldArrows, in this order.
  for (const NamedKey& arrow : kArrows) WebNameKey(arrow.name, -1);
  for (const NamedKey& key : kTypedKeys) WebNameKey(key.name, key.code);
  WebCanvasSize(&width_, &height_);
  InstallProgramBackend(this);
  shown = this;
}

WebWindow::~WebWindow() {
  InstallProgramBackend(nullptr);
  shown = nullptr;
}

void WebWindow::FocusDrawingArea() { WebFocusCanvas(); }

HeldKeys WebWindow::KeysHeld() const {
  const int bits = WebHeldArrows();
  HeldKeys held;
  for (std::size_t i = 0; i < std::size(kArrows); ++i)
    if (bits & (1 << i)) held.Hold(kArrows[i].code);
  return held;
}

// The canvas's size is looked at once a turn, before the keys.
bool WebWindow::PollEvent(WindowEvent& event) {
  if (checkSize_) {
    checkSize_ = false;
    int width = 0, height = 0;
    WebCanvasSize(&width, &height);
    if (width != width_ || height != height_) {
      width_ = width;
      height_ = height;
      event = {WindowEvent::Kind::Resize};
      return true;
    }
  }
  const int code = WebNextKey();
  if (code == kUnreadableMap) {
    event = {WindowEvent::Kind::MapUnreadable};
    for (std::string* text : {&event.mapName, &event.reason}) {
      const int part = text == &event.reason ? 1 : 0;
      text->resize(static_cast<std::size_t>(WebUnreadableMap(part, nullptr, 0)) + 1);
      WebUnreadableMap(part, text->data(), static_cast<int>(text->size()));
      text->pop_back();
    }
    WebTakeUnreadableMap();
    return true;
  }
  if (code < 0) {
    checkSize_ = true;
    return false;
  }
  event = {WindowEvent::Kind::KeyPress, static_cast<std::int16_t>(code)};
  return true;
}

Surface& WebWindow::FrameSurface(float width, float height) {
  SetSurfaceSize(surface_, width, height);
  return surface_;
}

// Converted in place, since every frame is drawn anew.
void WebWindow::Present(const ShownView& view) {
  shown_ = view;
  if (surface_.width <= 0 || surface_.height <= 0) return;
  ToCanvasOrder(surface_.pixels.data(), surface_.pixels.size());
  WebPutFrame(surface_.pixels.data(), surface_.width, surface_.height);
}

void WebWindow::RunTurns(const std::function<void()>& turn) {
  running = new std::function<void()>(turn);  // for as long as the page runs
  WebRunFrames();
  std::abort();  // the call above never returns
}

const TextDrawer& WebWindow::Text() const { return ReadoutText(); }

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
