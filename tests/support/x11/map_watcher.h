// A connection of its own to the X server that sees top-level windows map, for timing a
// program's start-up from outside: it blocks in the server's event stream, so the time it
// gives is that of the MapNotify's arrival, not of a poll.
#pragma once

#include <chrono>
#include <string>

struct _XDisplay;  // Xlib's Display, kept out of the benchmarks' sight

namespace x11_tests {

class MapWatcher {
 public:
  // Throws std::runtime_error if the display cannot be opened. Maps from then on are seen.
  explicit MapWatcher(const std::string& display_name);
  ~MapWatcher();
  MapWatcher(const MapWatcher&) = delete;
  MapWatcher& operator=(const MapWatcher&) = delete;

  // Blocks until a top-level window maps; returns the time it was seen.
  std::chrono::steady_clock::time_point AwaitMap();

 private:
  _XDisplay* display_;
};

}  // namespace x11_tests
