#include "platform/sdl/X11SharedImage.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "platform/sdl/WindowPixels.h"

struct X11SharedImage::Connection {
  ~Connection() {
    if (gc) XFreeGC(display, gc);
    if (display) XCloseDisplay(display);
  }
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int completionType = 0;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
};

namespace {

bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

// A server that cannot reach this process's memory (one on another machine)
// refuses the attach with an error, which must not end the program.
bool Attach(Display* display, XShmSegmentInfo& segment) {
  XSync(display, False);
  attachFailed = false;
  const auto previous = XSetErrorHandler(NoteAttachError);
  const bool sent = XShmAttach(display, &segment);
  XSync(display, False);
  XSetErrorHandler(previous);
  return sent && !attachFailed;
}

Bool IsCompletion(Display*, XEvent* event, XPointer type) { return event->type == *reinterpret_cast<int*>(type); }

// The image's memory is the segment's, never the C heap's that XDestroyImage frees.
void DestroyImage(XImage* image) {
  image->data = nullptr;
  XDestroyImage(image);
}

}  // namespace

std::unique_ptr<X11SharedImage> X11SharedImage::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(XDisplayString(info.info.x11.display));
  if (!x->display || !XShmQueryExtension(x->display)) return nullptr;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x->display, info.info.x11.window, &attributes)) return nullptr;
  const Visual* visual = attributes.visual;
  if (attributes.depth < 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF)
    return nullptr;
  x->window = info.info.x11.window;
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  XSetForeground(x->display, x->gc, 0);
  x->completionType = XShmGetEventBase(x->display) + ShmCompletion;
  // The window shows when this begins; from now on the server says when that changes.
  XSelectInput(x->display, x->window, VisibilityChangeMask);
  return std::unique_ptr<X11SharedImage>(new X11SharedImage(std::move(x)));
}

X11SharedImage::X11SharedImage(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}

X11SharedImage::~X11SharedImage() {
  Release();
  XSync(x_->display, False);
}

bool X11SharedImage::Put(const Surface& surface, int windowWidth, int windowHeight) {
  const int width = std::min(surface.width, windowWidth), height = std::min(surface.height, windowHeight);
  // The server may still be reading the last frame out of the image.
  WaitForLastPut();
  if (width > 0 && height > 0) {
    if (!Fit(width, height)) return false;
    XImage* image = x_->image;
    CopyRowsSwappingRedAndBlue(surface, width, height, image->data, static_cast<std::size_t>(image->bytes_per_line));
    XShmPutImage(x_->display, x_->window, x_->gc, image, 0, 0, 0, 0, width, height, True);
    putPending_ = true;
  }
  // Between a size change and its Resize the window is larger than the surface.
  if (width < windowWidth) XFillRectangle(x_->display, x_->window, x_->gc, width, 0, windowWidth - width, height);
  if (height < windowHeight) XFillRectangle(x_->display, x_->window, x_->gc, 0, height, windowWidth, windowHeight - height);
  XFlush(x_->display);
  return true;
}

bool X11SharedImage::Covered() {
  XEvent event;
  while (XCheckTypedWindowEvent(x_->display, x_->window, VisibilityNotify, &event))
    covered_ = event.xvisibility.state == VisibilityFullyObscured;
  return covered_;
}

// Keeps the image while the size stays; a size that failed once is not tried
// again until the size changes.
bool X11SharedImage::Fit(int width, int height) {
  if (width == width_ && height == height_) return x_->image != nullptr;
  Release();
  width_ = width;
  height_ = height;
  XShmSegmentInfo& segment = x_->segment;
  XImage* image = XShmCreateImage(x_->display, x_->visual, x_->depth, ZPixmap, nullptr, &segment, width, height);
  if (!image) return false;
  if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
    DestroyImage(image);
    return false;
  }
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (segment.shmid < 0) {
    DestroyImage(image);
    return false;
  }
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  const bool mapped = segment.shmaddr != reinterpret_cast<char*>(-1);
  const bool attached = mapped && Attach(x_->display, segment);
  // Marked for removal at once: it goes with the last detach, however this process ends.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (mapped) shmdt(segment.shmaddr);
    DestroyImage(image);
    return false;
  }
  x_->image = image;
  return true;
}

void X11SharedImage::WaitForLastPut() {
  if (!putPending_) return;
  XEvent event;
  XIfEvent(x_->display, &event, IsCompletion, reinterpret_cast<XPointer>(&x_->completionType));
  putPending_ = false;
}

void X11SharedImage::Release() {
  if (!x_->image) return;
  WaitForLastPut();
  XShmDetach(x_->display, &x_->segment);
  XFlush(x_->display);
  shmdt(x_->segment.shmaddr);
  DestroyImage(x_->image);
  x_->image = nullptr;
}
