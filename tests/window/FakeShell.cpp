// The fake compositor's desktop shell: toplevels that take the size the client
// asks for, shown as active.
#include <wayland-server.h>

#include <algorithm>

#include "tests/window/FakeCompositorState.h"
#include "tests/window/FakeRequests.h"
#include "xdg-shell-server.h"

using State = FakeCompositor::State;

namespace {

// libwayland aborts when a client sends a request whose handler is null, so even requests without
// effect need an entry here, up to those of the version AddShell offers.
const struct xdg_positioner_interface kPositioner = {
    .destroy = Destroy, .set_size = Ignore, .set_anchor_rect = Ignore, .set_anchor = Ignore, .set_gravity = Ignore,
    .set_constraint_adjustment = Ignore, .set_offset = Ignore, .set_reactive = Ignore, .set_parent_size = Ignore,
    .set_parent_configure = Ignore};

const struct xdg_toplevel_interface kToplevel = {
    .destroy = Destroy, .set_parent = Ignore, .set_title = Ignore, .set_app_id = Ignore, .show_window_menu = Ignore,
    .move = Ignore, .resize = Ignore, .set_max_size = Ignore, .set_min_size = Ignore, .set_maximized = Ignore,
    .unset_maximized = Ignore, .set_fullscreen = Ignore, .unset_fullscreen = Ignore, .set_minimized = Ignore};

// Runs whenever the resource is destroyed, by request or as the client disconnects. The comparison
// keeps a newer toplevel in the state when an older one goes.
void ToplevelGone(wl_resource* toplevel) {
  State& state = StateOf(toplevel);
  if (state.toplevel == toplevel) state.toplevel = nullptr;
}

void GetToplevel(wl_client* client, wl_resource* xdgSurface, std::uint32_t id) {
  State& state = StateOf(xdgSurface);
  wl_resource* toplevel = Create(client, xdgSurface, &xdg_toplevel_interface, id, &kToplevel);
  wl_resource_set_destructor(toplevel, ToplevelGone);
  const auto surface = std::find_if(state.surfaces.begin(), state.surfaces.end(),
                                    [&](const FakeSurface* s) { return s->xdgSurface == xdgSurface; });
  // Without a surface holding this xdg surface, the client still gets its object, but the state
  // goes on naming the previous toplevel.
  if (surface == state.surfaces.end()) return;
  state.toplevel = toplevel;
  state.toplevelSurface = *surface;
  state.mapped = false;
}

const struct xdg_surface_interface kXdgSurface = {.destroy = Destroy, .get_toplevel = GetToplevel,
                                                  .get_popup = Ignore, .set_window_geometry = Ignore,
                                                  .ack_configure = Ignore};

// Clears the pointer so that GetToplevel cannot match, nor ConfigureToplevel send to, a destroyed
// resource.
void XdgSurfaceGone(wl_resource* xdgSurface) {
  for (FakeSurface* surface : StateOf(xdgSurface).surfaces)
    if (surface->xdgSurface == xdgSurface) surface->xdgSurface = nullptr;
}

void CreatePositioner(wl_client* client, wl_resource* shell, std::uint32_t id) {
  Create(client, shell, &xdg_positioner_interface, id, &kPositioner);
}

void GetXdgSurface(wl_client* client, wl_resource* shell, std::uint32_t id, wl_resource* surface) {
  wl_resource* xdgSurface = Create(client, shell, &xdg_surface_interface, id, &kXdgSurface);
  wl_resource_set_destructor(xdgSurface, XdgSurfaceGone);
  // The surface's user data is its FakeSurface, not the State that the shell's own resources
  // carry, so StateOf must not be used on it.
  auto& fake = *static_cast<FakeSurface*>(wl_resource_get_user_data(surface));
  fake.xdgSurface = xdgSurface;
  fake.configured = false;
}

const struct xdg_wm_base_interface kShell = {
    .destroy = Destroy, .create_positioner = CreatePositioner, .get_xdg_surface = GetXdgSurface, .pong = Ignore};

void BindShell(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  // There is no parent resource to copy from here, so Create cannot serve; the version and state
  // set now pass through it to the objects made from this one.
  wl_resource* shell = wl_resource_create(client, &xdg_wm_base_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(shell, &kShell, data, nullptr);
}

}  // namespace

void AddShell(State& state) { wl_global_create(state.display, &xdg_wm_base_interface, 3, &state, BindShell); }

// Needs a live toplevel and xdg surface. The toplevel's size and states go first, since the xdg
// surface's configure event, with its serial, ends the sequence and tells the client to apply
// them.
void ConfigureToplevel(State& state, FakeSurface& surface, int width, int height) {
  wl_array states;
  wl_array_init(&states);
  *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) = XDG_TOPLEVEL_STATE_ACTIVATED;
  xdg_toplevel_send_configure(state.toplevel, width, height, &states);
  // Sending has already copied the array into the message.
  wl_array_release(&states);
  xdg_surface_send_configure(surface.xdgSurface, wl_display_next_serial(state.display));
}
