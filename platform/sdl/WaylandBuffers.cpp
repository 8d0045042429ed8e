/*
 * Shows frames in a Wayland window through two shared-memory buffers, and keeps track of which of
 * them the compositor still holds. A frame is either drawn straight into a buffer handed out by
 * Lend, which Put recognises by its address, or copied into a free one by Put; both ways end in
 * Commit, which marks the buffer busy. The release and frame callbacks arrive on a private event
 * queue and change the shared Connection only while that queue is dispatched. ReadyForFrame, Wait
 * and the search for a free buffer therefore all read and dispatch it before they judge the state.
 */
#include "platform/sdl/WaylandBuffers.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>

#include "platform/sdl/WindowPixels.h"

// Its address is registered as listener data, so a Buffer must not move while its wl_buffer lives;
// the array inside the heap-held Connection ensures that.
struct WaylandBuffers::Buffer {
  wl_buffer* buffer = nullptr;
  void* pixels = nullptr;
  std::size_t bytes = 0;
  int width = 0, height = 0;
  bool busy = false;
  // The stamp of the frame drawn in it, which it still holds; 0 if not known.
  std::uint64_t frameStamp = 0;

  // Resets every field as well, so a second call does nothing and a buffer that failed to be made
  // has size 0 x 0.
  void Free() {
    if (buffer) wl_buffer_destroy(buffer);
    if (pixels) munmap(pixels, bytes);
    *this = Buffer{};
  }
};

namespace {

using Buffer = WaylandBuffers::Buffer;

void Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener = {Released};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, wl_shm_interface.name) == 0)
    *static_cast<wl_shm**>(data) = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
// libwayland aborts on an event whose listener slot is null, so the slot is filled even though
// nothing needs doing.
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

}  // namespace

// Its own event queue, so that the buffers' releases and the frames' callbacks
// reach it whoever reads the display.
struct WaylandBuffers::Connection {
  // The tests for null let a half-built Connection from For be dropped at any point. Everything
  // attached to the queue is destroyed before the queue itself.
  ~Connection() {
    for (Buffer& b : buffers) b.Free();
    if (frame) wl_callback_destroy(frame);
    if (surfaceOnQueue) wl_proxy_wrapper_destroy(surfaceOnQueue);
    if (shm) wl_shm_destroy(shm);
    if (registry) wl_registry_destroy(registry);
    if (queue) {
      wl_display_roundtrip_queue(display, queue);
      wl_event_queue_destroy(queue);
    }
  }
  bool Make(Buffer& b, int width, int height);
  Buffer* Free(int width, int height);
  void TakeWhatCame();
  bool AllHeld() const;
  bool ReadyForFrame() const;

  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  // The same surface, its frame callbacks sent to the queue.
  wl_surface* surfaceOnQueue = nullptr;
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  // The last frame's callback, until the compositor has shown that frame. A
  // compositor sends none for a surface it does not show (hidden, minimised,
  // its output asleep), and then nothing is drawn.
  wl_callback* frame = nullptr;
  Buffer buffers[2];
};

namespace {

void FrameShown(void* data, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  static_cast<WaylandBuffers::Connection*>(data)->frame = nullptr;
}
const wl_callback_listener kFrameListener = {FrameShown};

}  // namespace

std::unique_ptr<WaylandBuffers> WaylandBuffers::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  auto c = std::make_unique<Connection>();
  c->display = info.info.wl.display;
  c->surface = info.info.wl.surface;
  c->queue = wl_display_create_queue(c->display);
  // Objects inherit the queue of the proxy that creates them. Asking for the registry through a
  // wrapper puts it on the private queue from birth, and shm, the pools and the buffers follow, so
  // no event can slip into SDL's queue first.
  auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(c->display));
  c->surfaceOnQueue = static_cast<wl_surface*>(wl_proxy_create_wrapper(c->surface));
  if (!c->queue || !display || !c->surfaceOnQueue) {
    if (display) wl_proxy_wrapper_destroy(display);
    return nullptr;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), c->queue);
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(c->surfaceOnQueue), c->queue);
  c->registry = wl_display_get_registry(display);
  wl_proxy_wrapper_destroy(display);
  wl_registry_add_listener(c->registry, &kRegistryListener, &c->shm);
  // The roundtrip returns after the globals have been announced, so a null shm now means that the
  // compositor offers none.
  if (wl_display_roundtrip_queue(c->display, c->queue) < 0 || !c->shm) return nullptr;
  return std::unique_ptr<WaylandBuffers>(new WaylandBuffers(std::move(c)));
}

WaylandBuffers::WaylandBuffers(std::unique_ptr<Connection> connection) : c_(std::move(connection)) {}

WaylandBuffers::~WaylandBuffers() = default;

bool WaylandBuffers::Connection::Make(Buffer& b, int width, int height) {
  b.Free();
  // Four bytes a pixel: 640 x 480 gives a stride of 2560 and 1228800 bytes.
  const int stride = width * 4;
  b.bytes = static_cast<std::size_t>(stride) * height;
  const int fd = memfd_create("raycaster-frame", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(b.bytes)) != 0) {
    close(fd);
    return false;
  }
  void* pixels = mmap(nullptr, b.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  b.pixels = pixels;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(b.bytes));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive and the mapping outlasts the descriptor, so both can
  // go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
  // The size is set only on success, so after a failure the next search sees a mismatch and tries
  // again.
  b.width = width;
  b.height = height;
  return true;
}

// Reads what the compositor has sent without waiting, and takes the queue's
// part of it; the rest stays queued for SDL.
void WaylandBuffers::Connection::TakeWhatCame() {
  while (wl_display_prepare_read_queue(display, queue) != 0) wl_display_dispatch_queue_pending(display, queue);
  pollfd connection{wl_display_get_fd(display), POLLIN, 0};
  // A successful prepare must be paired with a read or a cancel, or other readers of the display
  // would block. Reading only sorts events into their queues; the dispatch below runs the
  // callbacks.
  if (poll(&connection, 1, 0) > 0) wl_display_read_events(display);
  else wl_display_cancel_read(display);
  wl_display_dispatch_queue_pending(display, queue);
}

bool WaylandBuffers::Connection::AllHeld() const {
  return std::all_of(std::begin(buffers), std::end(buffers), [](const Buffer& b) { return b.busy; });
}

bool WaylandBuffers::Connection::ReadyForFrame() const { return !frame && !AllHeld(); }

// A buffer the compositor has done with, made anew when its size is wrong;
// null when it holds both or none could be made.
Buffer* WaylandBuffers::Connection::Free(int width, int height) {
  TakeWhatCame();
  // After a resize each buffer is remade when it is next picked, so one held by the compositor
  // keeps its old size until released.
  for (Buffer& b : buffers) {
    if (b.busy) continue;
    if ((b.width == width && b.height == height) || Make(b, width, height)) return &b;
    return nullptr;
  }
  return nullptr;
}

bool WaylandBuffers::ReadyForFrame() {
  c_->TakeWhatCame();
  return c_->ReadyForFrame();
}

bool WaylandBuffers::Wait(int milliseconds) {
  // SDL's own wait would not end for what reaches this queue alone.
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  c_->TakeWhatCame();
  if (c_->ReadyForFrame() || milliseconds == 0) return true;
  while (wl_display_prepare_read_queue(c_->display, c_->queue) != 0)
    wl_display_dispatch_queue_pending(c_->display, c_->queue);
  // Requests still unsent must leave before the sleep, or the wait could be for an answer to
  // something never asked.
  wl_display_flush(c_->display);
  pollfd connection{wl_display_get_fd(c_->display), POLLIN, 0};
  // SDL's events come over the same connection, so input ends this sleep too. A negative time
  // waits without limit.
  if (poll(&connection, 1, milliseconds) > 0) wl_display_read_events(c_->display);
  else wl_display_cancel_read(c_->display);
  wl_display_dispatch_queue_pending(c_->display, c_->queue);
  return true;
}

void WaylandBuffers::Lend(Surface& surface, int windowWidth, int windowHeight) {
  // Only an exact fit is lent, because a lent buffer is committed as it stands, with no margin
  // filled.
  if (surface.width != windowWidth || surface.height != windowHeight || windowWidth <= 0 || windowHeight <= 0) return;
  if (Buffer* b = c_->Free(windowWidth, windowHeight))
    LendPixels(surface, static_cast<Colour*>(b->pixels), b->frameStamp);
}

bool WaylandBuffers::Put(const Surface& surface, int windowWidth, int windowHeight) {
  for (Buffer& lent : c_->buffers) {
    if (!lent.busy && lent.pixels && surface.pixels.data() == static_cast<const Colour*>(lent.pixels)) {
      lent.frameStamp = surface.frameStamp;
      Commit(lent);
      return true;
    }
  }
  if (windowWidth <= 0 || windowHeight <= 0) return false;
  // A null buffer has two meanings: with both held, Put returns true and the frame is dropped; if
  // making one failed, it returns false and the caller shows the frame otherwise.
  Buffer* b = c_->Free(windowWidth, windowHeight);
  // With every buffer held the frame is left out: it is never waited for here.
  if (!b) return c_->AllHeld();
  // A surface of 800 x 600 in a window of 1000 x 700 is copied whole and the rest filled; a larger
  // surface is cropped to the window.
  const int width = std::min(surface.width, windowWidth), height = std::min(surface.height, windowHeight);
  const std::size_t pitch = static_cast<std::size_t>(windowWidth) * 4;
  auto* pixels = static_cast<Colour*>(b->pixels);
  b->frameStamp = 0;
  if (width > 0 && height > 0) CopyRows(surface, width, height, pixels, pitch);
  for (const PixelRect& r : Beyond(width, height, windowWidth, windowHeight))
    if (!r.Empty())
      for (int y = r.y; y < r.y + r.height; ++y)
        FillColour(pixels + static_cast<std::size_t>(y) * windowWidth + r.x, static_cast<std::size_t>(r.width), kBackground);
  Commit(*b);
  return true;
}

void WaylandBuffers::Commit(Buffer& b) {
  wl_surface_attach(c_->surface, b.buffer, 0, 0);
  // The largest extent covers the surface whatever its size; the compositor clips it.
  wl_surface_damage(c_->surface, 0, 0, INT32_MAX, INT32_MAX);
  // The callback request belongs to the commit that follows, so it must precede it. While an
  // earlier callback is outstanding no other is asked for, which keeps frame from being
  // overwritten and lost.
  if (!c_->frame) {
    c_->frame = wl_surface_frame(c_->surfaceOnQueue);
    wl_callback_add_listener(c_->frame, &kFrameListener, c_.get());
  }
  wl_surface_commit(c_->surface);
  b.busy = true;
  wl_display_flush(c_->display);
}
