#pragma once
// Small pieces of the fake compositor's request handlers.
#include <wayland-server.h>

#include <chrono>
#include <cstdint>

#include "tests/window/FakeCompositorState.h"

// A request the fake compositor takes and does nothing with, of any interface.
template <class... Arguments>
void Ignore(wl_client*, wl_resource*, Arguments...) {}
inline void Destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

// The compositor's state, for resources made with it as their data.
inline FakeCompositor::State& StateOf(wl_resource* resource) {
  return *static_cast<FakeCompositor::State*>(wl_resource_get_user_data(resource));
}

// A new object of the interface at the parent's version, with the parent's data.
inline wl_resource* Create(wl_client* client, wl_resource* parent, const wl_interface* interface, std::uint32_t id,
                           const void* implementation) {
  wl_resource* resource = wl_resource_create(client, interface, wl_resource_get_version(parent), id);
  wl_resource_set_implementation(resource, implementation, wl_resource_get_user_data(parent), nullptr);
  return resource;
}

// Event times in milliseconds, as input events and frame callbacks carry them.
inline std::uint32_t NowMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
