/*
 * Fits an sd-bus connection into a poll-style loop: AddWaits reports what to wait for, and Process
 * then does the work that is due. AddWaits has to be asked anew before each wait, because the
 * events and the deadline change as messages are handled.
 */
#include "platform/accessibility/atspi/bus_connection.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform::accessibility::atspi {

BusConnection::~BusConnection() {
  sd_.sd_bus_close_unref(bus_);
}

// sd-bus names its deadline on the monotonic clock, which steady_clock reads on Linux.
void BusConnection::AddWaits(std::vector<WaitSource>& sources,
                             std::optional<std::chrono::milliseconds>& timeout) const {
  const int descriptor = sd_.sd_bus_get_fd(bus_);
  const int events = sd_.sd_bus_get_events(bus_);
  if (descriptor < 0 || events < 0) {
    timeout = std::chrono::milliseconds(0);  // the next Process notices the loss
    return;
  }
  sources.push_back({.descriptor = descriptor,
                     .readable = (events & POLLIN) != 0,
                     .writable = (events & POLLOUT) != 0});
  std::uint64_t deadline = 0;
  if (sd_.sd_bus_get_timeout(bus_, &deadline) < 0 ||
      deadline == std::numeric_limits<std::uint64_t>::max()) {
    return;
  }
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // Rounded up, since waking early would find nothing due: 1500 microseconds left become 2 ms. A
  // deadline already past gives a negative value, which the next step raises to 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      std::chrono::microseconds(static_cast<std::int64_t>(deadline)) - now);
  const auto wait = std::max(left, std::chrono::milliseconds(0));
  // The timeout is shared with other sources, so it is only ever shortened.
  if (!timeout || wait < *timeout) timeout = wait;
}

bool BusConnection::Process() {
  int result = 0;
  // One call handles at most a step of the work, and a positive result means there may be more.
  // Stopping early could leave a message already read into sd-bus's own queue, for which the
  // descriptor would not wake the loop.
  while ((result = sd_.sd_bus_process(bus_, nullptr)) > 0) {
  }
  return result >= 0;
}

}  // namespace platform::accessibility::atspi
