/*
 * Connects to the compositor separately from SDL, lets one round trip deliver its globals to a
 * listener that looks for a seat by interface name, and reports the outcome.
 */
#include "platform/backends/sdl/wayland_seat.h"

#include <wayland-client.h>

#include <cstring>

namespace platform {

WaylandSeat FindWaylandSeat() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return WaylandSeat::Unreachable;
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener listener = {
      [](void* seen, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(seen) = true;
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  bool seat = false;
  wl_registry_add_listener(registry, &listener, &seat);
  // Every global is announced before the answer to the first round trip.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  // A connection that failed during the round trip may not have announced everything, so a seat
  // not seen then does not count as absent.
  if (!answered) return WaylandSeat::Unreachable;
  return seat ? WaylandSeat::Present : WaylandSeat::Absent;
}

}  // namespace platform
