/*
 * Plays the display server for one program under test and records how it treats its buffers. A
 * single thread runs the Wayland event loop, and the request handlers there change the surface,
 * callback and buffer lists without a lock. The test's thread reaches that state only through work
 * queued with Post, and reads the results as a copy of `seen`; the mutex guards just the queue and
 * `seen`. A commit takes a picture of the buffer and marks it held until ReleaseBuffers compares
 * the pixels and gives it back. The mutex is not recursive, so it must be let go before CountHeld
 * is called.
 */
#include "tests/window/FakeCompositor.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tests/window/FakeCompositorState.h"
#include "tests/window/FakeRequests.h"
#include "xdg-shell-server.h"

using State = FakeCompositor::State;

// The record of one client buffer, made at its first commit and deleted when the buffer is
// destroyed. The listener is a member so that the destroy notice, which brings only the listener's
// address, can be led back to the whole record.
struct BufferWatch {
  wl_listener destroyed;
  State* state;
  wl_resource* buffer;
  bool held = false;
  Image committed;  // its pixels when last committed
};

namespace {

constexpr const char* kSocketName = "wayland-test";

FakeSurface& SurfaceOf(wl_resource* resource) { return *static_cast<FakeSurface*>(wl_resource_get_user_data(resource)); }

// The buffer's pixels as 0xRRGGBB; empty for a buffer not in shared memory.
Image PixelsOf(wl_resource* buffer) {
  wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
  if (!shm) return {};
  Image image{wl_shm_buffer_get_width(shm), wl_shm_buffer_get_height(shm), {}};
  const int stride = wl_shm_buffer_get_stride(shm);
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height);
  // Between begin and end libwayland copes with a client that has shrunk the memory file, where a
  // plain read could end the test with SIGBUS.
  wl_shm_buffer_begin_access(shm);
  const auto* bytes = static_cast<const unsigned char*>(wl_shm_buffer_get_data(shm));
  for (int y = 0; y < image.height; ++y) {
    std::uint32_t* row = image.rgb.data() + static_cast<std::size_t>(y) * image.width;
    // Rows are copied one by one because the stride may exceed the pixels: 100 pixels take 400
    // bytes, but with a stride of 416 row 2 starts at byte 832. Four bytes a pixel are assumed.
    std::memcpy(row, bytes + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(image.width) * 4);
    // Clears the top byte, which holds alpha or nothing, so that it cannot make two equal pictures
    // differ.
    for (int x = 0; x < image.width; ++x) row[x] &= 0xFFFFFFu;
  }
  wl_shm_buffer_end_access(shm);
  return image;
}

void BufferDestroyed(wl_listener* listener, void*) {
  BufferWatch* watch = wl_container_of(listener, watch, destroyed);
  State& state = *watch->state;
  // The lock ends with this block, because ForgetBuffer reaches CountHeld, which takes the same
  // mutex.
  if (watch->held) {
    std::lock_guard lock(state.mutex);
    ++state.seen.heldDestroyed;
  }
  state.ForgetBuffer(watch);
}

// Only notes the buffer; it becomes a frame at the next commit. A null buffer is noted too, but
// Commit does not count it as a frame.
void Attach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t, std::int32_t) {
  FakeSurface& surface = SurfaceOf(resource);
  surface.pendingBuffer = buffer;
  surface.attached = true;
}

// Runs however the callback ends, answered by Run or lost with its client, and takes it off both
// lists so that neither keeps a dead pointer.
void CallbackGone(wl_resource* callback) {
  State& state = StateOf(callback);
  std::erase_if(state.frameRequests, [&](const auto& request) { return request.second == callback; });
  std::erase(state.framesDue, callback);
}

void Frame(wl_client* client, wl_resource* resource, std::uint32_t id) {
  FakeSurface& surface = SurfaceOf(resource);
  wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
  wl_resource_set_implementation(callback, nullptr, surface.state, CallbackGone);
  // The callback waits here with its surface until that surface commits, then moves to framesDue.
  surface.state->frameRequests.push_back({&surface, callback});
}

void Commit(wl_client*, wl_resource* resource) { SurfaceOf(resource).state->Commit(SurfaceOf(resource)); }

const struct wl_surface_interface kSurface = {
    .destroy = Destroy, .attach = Attach, .damage = Ignore, .frame = Frame, .set_opaque_region = Ignore,
    .set_input_region = Ignore, .commit = Commit, .set_buffer_transform = Ignore, .set_buffer_scale = Ignore,
    .damage_buffer = Ignore, .offset = Ignore};

void SurfaceGone(wl_resource* resource) {
  FakeSurface* surface = &SurfaceOf(resource);
  State& state = *surface->state;
  std::erase(state.surfaces, surface);
  std::erase_if(state.frameRequests, [&](const auto& request) { return request.first == surface; });
  // Work posted by the test and the keyboard code check this pointer before they use the surface,
  // so it must not outlive it.
  if (state.toplevelSurface == surface) state.toplevelSurface = nullptr;
  delete surface;
}

void CreateSurface(wl_client* client, wl_resource* compositor, std::uint32_t id) {
  // A surface resource carries its FakeSurface as user data, not the state as the compositor
  // resource does; hence SurfaceOf for the one and StateOf for the other.
  auto* surface = new FakeSurface{.state = &StateOf(compositor)};
  surface->resource = wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(compositor), id);
  wl_resource_set_implementation(surface->resource, &kSurface, surface, SurfaceGone);
  surface->state->surfaces.push_back(surface);
}

const struct wl_region_interface kRegion = {.destroy = Destroy, .add = Ignore, .subtract = Ignore};
void CreateRegion(wl_client* client, wl_resource* compositor, std::uint32_t id) {
  Create(client, compositor, &wl_region_interface, id, &kRegion);
}
const struct wl_compositor_interface kCompositor = {.create_surface = CreateSurface, .create_region = CreateRegion};

// One output of 1024 x 768 at scale 1.
const struct wl_output_interface kOutput = {.release = Destroy};
void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  wl_resource* output = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(output, &kOutput, data, nullptr);
  wl_output_send_geometry(output, 0, 0, 340, 250, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test", "fake", WL_OUTPUT_TRANSFORM_NORMAL);
  wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, 1024, 768, 60000);
  // A client that bound an older version does not know the later events, so each is sent only from
  // the version that brought it in.
  if (version >= WL_OUTPUT_SCALE_SINCE_VERSION) wl_output_send_scale(output, 1);
  if (version >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(output);
}

void BindCompositor(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  wl_resource* compositor = wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(compositor, &kCompositor, data, nullptr);
}

}  // namespace

State::State() {
  display = wl_display_create();
  loop = wl_display_get_event_loop(display);
  if (wl_display_init_shm(display) != 0) throw std::runtime_error("no shared memory for the fake compositor");
  wl_global_create(display, &wl_compositor_interface, 4, this, BindCompositor);
  wl_global_create(display, &wl_output_interface, 3, this, BindOutput);
  AddShell(*this);
  AddSeat(*this);
  // The socket is bound by its full path and then handed to the display, so the test process's own
  // XDG_RUNTIME_DIR plays no part.
  const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (runtime.path() / kSocketName).string();
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (listening < 0 || bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listening, 4) != 0 || wl_display_add_socket_fd(display, listening) != 0)
    throw std::runtime_error("the fake compositor cannot listen on " + path);
  // The thread comes last: from here on it owns the display and the lists, which the lines above
  // fill without a lock.
  thread = std::thread([this] { Run(); });
}

// The thread is joined first because it uses the display. Destroying the clients then runs the
// handlers for their surfaces, callbacks and buffers, which still need the lists and the mutex;
// these members go only after this body.
State::~State() {
  stop = true;
  thread.join();
  wl_display_destroy_clients(display);
  wl_display_destroy(display);
}

void State::Run() {
  while (!stop) {
    // Waits at most 5 ms for client traffic, so a stop or posted work is noticed soon even when
    // the client is silent.
    wl_event_loop_dispatch(loop, 5);
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(mutex);
      // The queue is emptied under the lock but run without it, since the work may itself take the
      // mutex.
      work.swap(commands);
    }
    for (const auto& w : work) w();
    // Every frame is shown at once.
    const std::vector<wl_resource*> due = std::move(framesDue);
    framesDue.clear();
    for (wl_resource* callback : due) {
      wl_callback_send_done(callback, NowMilliseconds());
      wl_resource_destroy(callback);
    }
    wl_display_flush_clients(display);
  }
}

void State::Post(std::function<void()> work) {
  std::lock_guard lock(mutex);
  commands.push_back(std::move(work));
}

// Handles a commit in three steps: record a newly attached buffer, make this surface's frame
// callbacks due, then move the window one stage further. A commit without a fresh attach still
// answers callbacks but is not a frame, as `attached` is cleared each time.
void State::Commit(FakeSurface& surface) {
  const bool framed = surface.attached && surface.pendingBuffer;
  if (framed) {
    BufferWatch& watch = Watch(surface.pendingBuffer);
    const bool wasHeld = watch.held;
    watch.held = true;
    watch.committed = PixelsOf(surface.pendingBuffer);
    std::lock_guard lock(mutex);
    ++seen.frames;
    // A buffer committed twice with no release between counts here the second time.
    if (wasHeld) ++seen.heldCommitted;
    seen.last = watch.committed;
  }
  surface.attached = false;
  CountHeld();
  for (auto it = frameRequests.begin(); it != frameRequests.end();) {
    if (it->first != &surface) {
      ++it;
      continue;
    }
    framesDue.push_back(it->second);
    it = frameRequests.erase(it);
  }
  // The desktop shell wants a first commit without a buffer, answered by a configure, before the
  // client may draw. The first framed commit after that maps the window and brings the keyboard
  // focus.
  if (surface.xdgSurface && !surface.configured && toplevelSurface == &surface && toplevel) {
    surface.configured = true;
    ConfigureToplevel(*this, surface);
  } else if (toplevelSurface == &surface && !mapped && framed) {
    mapped = true;
    FocusKeyboards(*this);
  }
}

// Finds the buffer's record or makes one. As records go with their buffers, a new buffer that
// happens to get an old address is counted as a new one.
BufferWatch& State::Watch(wl_resource* buffer) {
  for (BufferWatch* watch : buffers)
    if (watch->buffer == buffer) return *watch;
  auto* watch = new BufferWatch{{}, this, buffer, false, {}};
  watch->destroyed.notify = BufferDestroyed;
  wl_resource_add_destroy_listener(buffer, &watch->destroyed);
  buffers.push_back(watch);
  std::lock_guard lock(mutex);
  ++seen.buffers;
  return *watch;
}

void State::ForgetBuffer(BufferWatch* watch) {
  // A surface may still point at the buffer; clearing that keeps a later commit from reading a
  // destroyed one. This must come before the delete, which takes watch->buffer with it.
  for (FakeSurface* surface : surfaces)
    if (surface->pendingBuffer == watch->buffer) surface->pendingBuffer = nullptr;
  std::erase(buffers, watch);
  delete watch;
  CountHeld();
}

void State::CountHeld() {
  const auto held = std::count_if(buffers.begin(), buffers.end(), [](const BufferWatch* w) { return w->held; });
  std::lock_guard lock(mutex);
  seen.held = static_cast<int>(held);
  // A buffer counts as live from its first commit, when Watch adds it, not from its creation.
  seen.live = static_cast<int>(buffers.size());
}

FakeCompositor::FakeCompositor() : s_(std::make_unique<State>()) {}

FakeCompositor::~FakeCompositor() = default;

// WAYLAND_DISPLAY is a bare name that the client looks up under XDG_RUNTIME_DIR, so the two must
// be passed together.
Environment FakeCompositor::ProgramEnvironment() const {
  // No title bar of libdecor's: the window holds the frames alone.
  return {{"DISPLAY", std::nullopt},
          {"SDL_VIDEODRIVER", "wayland"},
          {"SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR", "0"},
          {"XDG_RUNTIME_DIR", s_->runtime.path().string()},
          {"WAYLAND_DISPLAY", kSocketName}};
}

// Returns a snapshot. Posted work may not have run yet, so a test has to ask again until the
// change it waits for appears.
FakeCompositor::Seen FakeCompositor::Now() const {
  std::lock_guard lock(s_->mutex);
  return s_->seen;
}

void FakeCompositor::ReleaseBuffers() {
  s_->Post([s = s_.get()] {
    for (BufferWatch* watch : s->buffers) {
      if (!watch->held) continue;
      // The comparison comes before the release, because afterwards the client may rightly draw
      // into the buffer.
      if (PixelsOf(watch->buffer) != watch->committed) {
        std::lock_guard lock(s->mutex);
        ++s->seen.heldChanged;
      }
      wl_buffer_send_release(watch->buffer);
      watch->held = false;
    }
    s->CountHeld();
  });
}

void FakeCompositor::Configure(int width, int height) {
  s_->Post([s = s_.get(), width, height] {
    // Checked when the work runs, not when it is posted, as the window may have gone in between.
    if (s->toplevel && s->toplevelSurface && s->toplevelSurface->xdgSurface)
      ConfigureToplevel(*s, *s->toplevelSurface, width, height);
  });
}

void FakeCompositor::RequestClose() {
  s_->Post([s = s_.get()] {
    if (s->toplevel) xdg_toplevel_send_close(s->toplevel);
  });
}

void FakeCompositor::Tap(std::initializer_list<std::uint32_t> keys) {
  // The keys are copied into a vector because the list's array may be gone by the time the
  // compositor's thread gets to them.
  s_->Post([s = s_.get(), keys = std::vector<std::uint32_t>(keys)] { TapKeys(*s, keys); });
}
