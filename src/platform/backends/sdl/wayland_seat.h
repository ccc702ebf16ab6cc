// Whether the Wayland desktop the program is started on has a seat (the keyboard, pointer and
// touch screen a user sits at). SDL 2.26 cannot start its Wayland video without one: it takes
// the seat for granted and the process crashes.
#pragma once

namespace platform {

enum class WaylandSeat {
  Present,
  Absent,       // the compositor answers, but has no seat at all
  Unreachable,  // no Wayland display to ask ($WAYLAND_DISPLAY is not there)
};

// Asks the compositor $WAYLAND_DISPLAY names, on a connection of its own, closed again.
WaylandSeat FindWaylandSeat();

}  // namespace platform
