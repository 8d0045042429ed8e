/*
 * Finds another process's window by walking the X tree, reads its properties and pixels, and sends
 * it keys and pointer moves through the XTest extension. All requests share the one connection
 * opened by the constructor, so Connected should be checked before anything else is called. Input
 * is synced with the server before a method returns, so a pause that follows starts after the
 * server has the event. Keys go to whatever window has the focus, so Focus comes before Press.
 */
#include "tests/window/XDriver.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

// Xlib's macros (None, Bool, Status...) stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Windows of other processes may vanish at any moment: a request on one that is
// gone is an error to note, not a reason to end the test program.
int lastError = 0;
// Errors arrive some time after the request that caused them. A caller that needs to know clears
// lastError, makes the request and syncs before looking, as CaptureArea does.
int NoteError(Display*, XErrorEvent* event) {
  lastError = event->error_code;
  return 0;
}

KeySym SymOf(Key key) {
  switch (key) {
    case Key::Left: return XK_Left;
    case Key::Right: return XK_Right;
    case Key::Up: return XK_Up;
    case Key::Down: return XK_Down;
    case Key::Space: return XK_space;
    case Key::Return: return XK_Return;
    case Key::F11: return XK_F11;
    case Key::KeypadEnter: return XK_KP_Enter;
    case Key::Escape: return XK_Escape;
    case Key::W: return XK_w;
    case Key::A: return XK_a;
    case Key::S: return XK_s;
    case Key::D: return XK_d;
    case Key::Q: return XK_q;
    case Key::Control: return XK_Control_L;
    case Key::Alt: return XK_Alt_L;
  }
  return NoSymbol;
}

// One colour channel of a pixel as 8 bits, whatever the visual's mask.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  // A mask of 0xF800 shifts by 11 and leaves 5 bits: 16 becomes 16 * 255 / 31 = 131, and the
  // largest value, 31, becomes 255.
  const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  const int bits = std::popcount(mask);
  return bits == 8 ? value : static_cast<std::uint32_t>(value * 255 / ((1ul << bits) - 1));
}

Image ToImage(XImage* x, const Visual* visual) {
  Image image{x->width, x->height, std::vector<std::uint32_t>(static_cast<std::size_t>(x->width) * x->height)};
  // When the server's pixels already lie in memory as 0xRRGGBB words, whole rows are copied; other
  // layouts take the slower XGetPixel path below.
  const bool direct = x->bits_per_pixel == 32 && x->byte_order == LSBFirst && visual->red_mask == 0xFF0000 &&
                      visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
  for (int y = 0; y < x->height; ++y) {
    std::uint32_t* row = image.rgb.data() + static_cast<std::size_t>(y) * x->width;
    if (direct) {
      // Rows in the XImage may be padded, so the source steps by bytes_per_line while the packed
      // target steps by width.
      std::memcpy(row, x->data + static_cast<std::ptrdiff_t>(y) * x->bytes_per_line, x->width * 4ul);
      // The top byte is no part of the colour and may hold anything; left in, it would make equal
      // pictures compare unequal.
      for (int i = 0; i < x->width; ++i) row[i] &= 0xFFFFFF;
      continue;
    }
    for (int i = 0; i < x->width; ++i) {
      const unsigned long p = XGetPixel(x, i, y);
      row[i] = Channel(p, visual->red_mask) << 16 | Channel(p, visual->green_mask) << 8 |
               Channel(p, visual->blue_mask);
    }
  }
  return image;
}

}  // namespace

// An unset variable gives an empty name, which the constructor takes as no display to open.
std::string XDriver::DisplayFromEnvironment() {
  const char* name = std::getenv("DISPLAY");
  return name ? name : "";
}

XDriver::XDriver(const std::string& display) : name_(display) {
  if (name_.empty()) return;
  // Xvfb now and then hangs up on a connection made just after another client
  // left; a moment later it accepts.
  for (int attempt = 0; attempt < 20 && !display_; ++attempt) {
    // Twenty attempts with 19 pauses between them give up after roughly half a second, leaving
    // display_ null.
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    display_ = XOpenDisplay(name_.c_str());
  }
  // Xlib keeps one error handler for the whole process, so this one serves every connection, and
  // lastError is shared too.
  if (display_) XSetErrorHandler(NoteError);
}

XDriver::~XDriver() {
  // Keys still held are let go while the connection is open. Release erases each from down_, which
  // is what ends the loop.
  if (!display_) return;
  while (!down_.empty()) Release(*down_.begin());
  Uncover();
  XCloseDisplay(display_);
}

// XSync waits until the server has handled everything sent, so errors have reached NoteError by
// its return; False keeps the queued events.
void XDriver::Flush() { XSync(display_, False); }

WindowSize XDriver::ScreenSize() const {
  return {DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
}

// A property that is missing, of another type or not made of bytes gives an empty string. A null
// type accepts any. The length limit counts 32-bit units, so 4096 admits 16384 bytes.
std::string XDriver::TextProperty(XWindowId window, const char* name, const char* type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom wanted = type ? XInternAtom(display_, type, False) : AnyPropertyType;
  std::string text;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 4096, False, wanted, &actualType,
                         &format, &count, &after, &data) == Success &&
      data && format == 8)
    text.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

long XDriver::CardinalProperty(XWindowId window, const char* name) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Stays -1 when there is no such value; a real process id is never negative, so FindWindow does
  // not match a window without one.
  long value = -1;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1, False, XA_CARDINAL, &actualType,
                         &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    value = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return value;
}

std::optional<Image> XDriver::Icon(XWindowId window) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<Image> icon;
  // Xlib hands 32-bit items over as longs: width, height, then ARGB pixels.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &actualType, &format, &count, &after, &data) == Success &&
      data && format == 32 && count >= 2) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    const unsigned long pixels = items[0] * items[1];
    // The count is at least 2 here, so the subtraction cannot wrap. A 32 by 32 icon needs 1024
    // pixels after its two size items; a property with fewer gives no icon. Any further icons
    // behind the first are ignored, and the alpha byte is dropped.
    if (pixels <= count - 2) {
      icon = Image{static_cast<int>(items[0]), static_cast<int>(items[1]), {}};
      for (unsigned long i = 0; i < pixels; ++i) icon->rgb.push_back(items[2 + i] & 0xFFFFFF);
    }
  }
  if (data) XFree(data);
  return icon;
}

Environment XDriver::ProgramEnvironment() const {
  return {{"DISPLAY", name_}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", std::nullopt}};
}

std::string XDriver::DesktopEntry(XWindowId window) {
  XClassHint hint{};
  if (!XGetClassHint(display_, window, &hint)) return "";
  std::string name = hint.res_class ? hint.res_class : "";
  // Xlib allocated both strings for the caller, so they are freed once the class is copied.
  XFree(hint.res_name);
  XFree(hint.res_class);
  return name;
}

std::string XDriver::Caption(XWindowId window) {
  const std::string utf8 = TextProperty(window, "_NET_WM_NAME", "UTF8_STRING");
  // The UTF-8 name is preferred; WM_NAME, in whatever encoding it has, serves programs that set
  // only that.
  return utf8.empty() ? TextProperty(window, "WM_NAME", nullptr) : utf8;
}

namespace {

// Depth first through the whole tree below from; stops at the first match.
XWindowId Search(Display* display, Window from, const std::function<bool(Window)>& matches) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // A window that vanished during the walk counts as a branch without a match, and the search goes
  // on with its siblings.
  if (!XQueryTree(display, from, &root, &parent, &children, &count)) return 0;
  XWindowId found = 0;
  for (unsigned int i = 0; i < count && !found; ++i)
    found = matches(children[i]) ? children[i] : Search(display, children[i], matches);
  if (children) XFree(children);
  return found;
}

}  // namespace

XWindowId XDriver::FindWindow(pid_t pid, const std::string& caption) {
  return Search(display_, DefaultRootWindow(display_), [&](Window w) {
    return CardinalProperty(w, "_NET_WM_PID") == pid && Caption(w) == caption;
  });
}

XWindowId XDriver::FindNamed(const std::string& caption) {
  // The qualified call reads the X properties even where a derived class overrides Caption.
  return Search(display_, DefaultRootWindow(display_), [&](Window w) { return XDriver::Caption(w) == caption; });
}

XWindowId XDriver::FindTransient(XWindowId owner, const std::string& title) {
  return Search(display_, DefaultRootWindow(display_), [&](Window w) {
    Window transientFor = 0;
    return XGetTransientForHint(display_, w, &transientFor) && transientFor == owner && Caption(w) == title;
  });
}

std::optional<WindowSize> XDriver::InnerSize(XWindowId window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
  return WindowSize{attributes.width, attributes.height};
}

bool XDriver::Exists(XWindowId window) {
  XWindowAttributes attributes{};
  // Window 0, the result of a failed search, is turned away before any request is made.
  return window && XGetWindowAttributes(display_, window, &attributes);
}

bool XDriver::Viewable(XWindowId window) {
  XWindowAttributes attributes{};
  // IsViewable needs every ancestor mapped as well as the window itself.
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

std::optional<Image> XDriver::Capture(XWindowId window) {
  // The area is cut to the window's own size.
  constexpr int kWhole = std::numeric_limits<int>::max();
  return CaptureArea(window, 0, 0, kWhole, kWhole);
}

// Gives nullopt when the window is gone, not viewable or cannot be read, but an empty Image when
// no part of the area is visible on the screen.
std::optional<Image> XDriver::CaptureArea(XWindowId window, int x, int y, int width, int height) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
  int onRootX = 0, onRootY = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, attributes.root, x, y, &onRootX, &onRootY, &child);
  // Only what lies on the screen, and in the window, can be read from a window without backing store.
  const WindowSize screen{DisplayWidth(display_, DefaultScreen(display_)),
                          DisplayHeight(display_, DefaultScreen(display_))};
  // These bounds are offsets from the area's own corner. For a whole 503 wide window whose left
  // edge is at -10 on a 1280 wide screen, x0 is 10 and x1 is min(1290, 503) = 503, so 493 columns
  // are read. The width is only compared, never added to, so kWhole cannot overflow.
  const int x0 = std::max({0, -onRootX, -x}), y0 = std::max({0, -onRootY, -y});
  const int x1 = std::min({width, screen.width - onRootX, attributes.width - x});
  const int y1 = std::min({height, screen.height - onRootY, attributes.height - y});
  if (x1 <= x0 || y1 <= y0) return Image{};
  // Cleared so that an older error is not blamed on this read. The window may still move or vanish
  // after the check above, which makes XGetImage fail.
  lastError = 0;
  XImage* image = XGetImage(display_, window, x + x0, y + y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
  Flush();
  if (!image || lastError) {
    if (image) XDestroyImage(image);
    return std::nullopt;
  }
  Image captured = ToImage(image, attributes.visual);
  XDestroyImage(image);
  return captured;
}

void XDriver::Focus(XWindowId window) {
  // The server refuses the focus to a window that is not viewable; NoteError absorbs that error
  // and the focus stays where it was.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  Flush();
}

void XDriver::Press(Key key) {
  // Noted so that the destructor can let the key go if a test ends before its Release.
  down_.insert(key);
  ++presses_;
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, SymOf(key)), True, CurrentTime);
  Flush();
}

void XDriver::Release(Key key) {
  down_.erase(key);
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, SymOf(key)), False, CurrentTime);
  Flush();
}

void XDriver::Tap(Key key, std::chrono::milliseconds hold) {
  Press(key);
  std::this_thread::sleep_for(hold);
  Release(key);
}

void XDriver::PointAt(XWindowId window, int x, int y) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return;
  int onRootX = 0, onRootY = 0;
  Window child = 0;
  // XTest moves the pointer in screen coordinates, so the window's own are translated first.
  XTranslateCoordinates(display_, window, attributes.root, x, y, &onRootX, &onRootY, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), onRootX, onRootY, CurrentTime);
  Flush();
}

// Press and release are separate calls so that a drag can move the pointer in between. The button
// is not kept in down_, so the caller must release it.
void XDriver::Button(bool down) {
  XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
  Flush();
}

void XDriver::Click(XWindowId window, int x, int y) {
  PointAt(window, x, y);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  Flush();
  // The pause keeps the button down for a moment, as a hand would, before the release.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  Flush();
}
