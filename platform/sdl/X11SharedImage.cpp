#include "platform/sdl/X11SharedImage.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "platform/sdl/WindowPixels.h"
#include "platform/sdl/X11WindowGone.h"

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
  struct Image {
    XShmSegmentInfo segment{};
    XImage* ximage = nullptr;
    bool putPending = false;
    // The stamp of the frame drawn in it, which it still holds; 0 if not known.
    std::uint64_t frameStamp = 0;
  } images[2];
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

struct Completion {
  int type;
  ShmSeg segment;
};

Bool IsCompletion(Display*, XEvent* event, XPointer wanted) {
  const auto* completion = reinterpret_cast<const Completion*>(wanted);
  return event->type == completion->type &&
         reinterpret_cast<const XShmCompletionEvent*>(event)->shmseg == completion->segment;
}

// The image's memory is the segment's, never the C heap's that XDestroyImage frees.
void DestroyImage(XImage* image) {
  image->data = nullptr;
  XDestroyImage(image);
}

// A shared image of the size, attached on the server's side too.
bool MakeImage(X11SharedImage::Connection& x, X11SharedImage::Connection::Image& made, int width, int height) {
  XShmSegmentInfo& segment = made.segment;
  XImage* image = XShmCreateImage(x.display, x.visual, x.depth, ZPixmap, nullptr, &segment, width, height);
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
  const bool attached = mapped && Attach(x.display, segment);
  // Marked for removal at once: it goes with the last detach, however this process ends.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (mapped) shmdt(segment.shmaddr);
    DestroyImage(image);
    return false;
  }
  made.ximage = image;
  return true;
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
  const XImage* lent = x_->images[next_].ximage;
  if (lent && surface.pixels.data() == reinterpret_cast<const Colour*>(lent->data)) {
    // Drawn in the image: a window that shrank since takes its top-left part.
    x_->images[next_].frameStamp = surface.frameStamp;
    if (width > 0 && height > 0) Put(next_, width, height);
    next_ = 1 - next_;
  } else if (width > 0 && height > 0) {
    if (!Fit(width, height)) return false;
    // The server may still be reading the frame before the last out of this image.
    WaitForPut(next_);
    XImage* image = x_->images[next_].ximage;
    x_->images[next_].frameStamp = 0;
    CopyRows(surface, width, height, image->data, static_cast<std::size_t>(image->bytes_per_line));
    Put(next_, width, height);
    next_ = 1 - next_;
  }
  for (const PixelRect& r : Beyond(width, height, windowWidth, windowHeight))
    if (!r.Empty()) XFillRectangle(x_->display, x_->window, x_->gc, r.x, r.y, r.width, r.height);
  XFlush(x_->display);
  return true;
}

void X11SharedImage::Lend(Surface& surface, int windowWidth, int windowHeight) {
  if (surface.width <= 0 || surface.height <= 0 || surface.width > windowWidth || surface.height > windowHeight) return;
  if (!Fit(surface.width, surface.height)) return;
  WaitForPut(next_);
  XImage* image = x_->images[next_].ximage;
  if (image->bytes_per_line == surface.width * static_cast<int>(sizeof(Colour)))
    LendPixels(surface, reinterpret_cast<Colour*>(image->data), x_->images[next_].frameStamp);
}

bool X11SharedImage::PutAsItStands(int width, int height) {
  if (width <= 0 || height <= 0 || !Fit(width, height)) return false;
  Put(0, width, height);
  XFlush(x_->display);
  WaitForPut(0);
  return true;
}

bool X11SharedImage::ReadyForFrame() {
  XEvent event;
  while (XCheckTypedWindowEvent(x_->display, x_->window, VisibilityNotify, &event))
    covered_ = event.xvisibility.state == VisibilityFullyObscured;
  return !covered_;
}

// Keeps the images while the size stays; a size that failed once is not tried
// again until the size changes.
bool X11SharedImage::Fit(int width, int height) {
  if (width == width_ && height == height_) return x_->images[1].ximage != nullptr;
  Release();
  width_ = width;
  height_ = height;
  for (Connection::Image& image : x_->images) {
    if (MakeImage(*x_, image, width, height)) continue;
    Release();
    return false;
  }
  return true;
}

void X11SharedImage::Put(int image, int width, int height) {
  Connection::Image& put = x_->images[image];
  XShmPutImage(x_->display, x_->window, x_->gc, put.ximage, 0, 0, 0, 0, width, height, True);
  put.putPending = true;
}

void X11SharedImage::WaitForPut(int image) {
  Connection::Image& put = x_->images[image];
  if (!put.putPending) return;
  Completion wanted{x_->completionType, put.segment.shmseg};
  XEvent event;
  // A put on a window destroyed meanwhile ends in an error, never a completion.
  while (!XCheckIfEvent(x_->display, &event, IsCompletion, reinterpret_cast<XPointer>(&wanted)) &&
         !X11WindowGone()) {
    pollfd connection{XConnectionNumber(x_->display), POLLIN, 0};
    poll(&connection, 1, -1);
    XEventsQueued(x_->display, QueuedAfterReading);
  }
  put.putPending = false;
}

void X11SharedImage::Release() {
  for (int i = 0; i < 2; ++i) {
    Connection::Image& image = x_->images[i];
    if (!image.ximage) continue;
    WaitForPut(i);
    XShmDetach(x_->display, &image.segment);
    XFlush(x_->display);
    shmdt(image.segment.shmaddr);
    DestroyImage(image.ximage);
    image.ximage = nullptr;
    image.frameStamp = 0;
  }
}
