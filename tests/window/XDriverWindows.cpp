// What the tests do to windows as a window manager or another program would:
// close requests, moves and sizes, hiding, minimising and covering, and
// windows of the test's own.
#include "tests/window/XDriver.h"

// Xlib's macros (None, Bool, Status...) stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// What a window manager sends when the user clicks the close button.
void XDriver::RequestClose(XWindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // With format 32 the data goes as longs: first the protocol asked for, then a timestamp.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty mask without propagation sends the event to the client that created the window,
  // whatever events it selected. The window stays until that client acts on the message.
  XSendEvent(display_, window, False, NoEventMask, &event);
  Flush();
}

void XDriver::Resize(XWindowId window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  Flush();
}

void XDriver::Move(XWindowId window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  Flush();
}

void XDriver::Hide(XWindowId window) {
  XUnmapWindow(display_, window);
  Flush();
}

void XDriver::Show(XWindowId window) {
  XMapWindow(display_, window);
  Flush();
}

// The caller ends the window with CloseWindow; unlike the cover, the driver keeps no record of it.
XWindowId XDriver::OpenWindow(int x, int y, int width, int height) {
  const int screen = DefaultScreen(display_);
  const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
                                            WhitePixel(display_, screen));
  XMapWindow(display_, window);
  Flush();
  return window;
}

void XDriver::CloseWindow(XWindowId window) {
  XDestroyWindow(display_, window);
  Flush();
}

void XDriver::Minimise(XWindowId window) {
  const Atom hidden = XInternAtom(display_, "_NET_WM_STATE_HIDDEN", False);
  // Replacing makes this the whole state list, so other states the window had are dropped; Restore
  // deletes the list and does not bring them back.
  XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&hidden), 1);
  Flush();
}

void XDriver::Restore(XWindowId window) {
  XDeleteProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False));
  Flush();
}

void XDriver::Cover(XWindowId window) {
  XWindowAttributes attributes{};
  // When the attributes cannot be read the method ends before Uncover, so an earlier cover stays.
  if (!XGetWindowAttributes(display_, window, &attributes)) return;
  int onRootX = 0, onRootY = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, so the inner corner (0, 0) is
  // translated to the root, where the cover is created.
  XTranslateCoordinates(display_, window, attributes.root, 0, 0, &onRootX, &onRootY, &child);
  Uncover();
  XSetWindowAttributes set{};
  set.override_redirect = True;
  set.background_pixel = WhitePixel(display_, DefaultScreen(display_));
  constexpr int kMargin = 10;
  // The margin goes on both sides: a 640 x 480 window at (100, 50) gets a cover of 660 x 500 at
  // (90, 40).
  cover_ = XCreateWindow(display_, attributes.root, onRootX - kMargin, onRootY - kMargin,
                         static_cast<unsigned>(attributes.width + 2 * kMargin),
                         static_cast<unsigned>(attributes.height + 2 * kMargin), 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWOverrideRedirect | CWBackPixel, &set);
  XMapRaised(display_, cover_);
  Flush();
}

void XDriver::Uncover() {
  // Zero means no cover, so a second call does nothing and Cover can call this before it creates
  // the next one.
  if (!cover_) return;
  XDestroyWindow(display_, cover_);
  cover_ = 0;
  Flush();
}
