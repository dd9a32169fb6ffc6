// TEventSource: work of the event loop besides the window system's messages, such as a bus
// connection. The loop waits on its descriptors beside the window system and lets it run
// after each wait; the application knows its sources without owning them.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/backend.h"

class TEventSource {
 public:
  // What the next wait must also wake for: adds the source's descriptors to `sources`, and
  // lowers `timeout` to when it must run at the latest.
  virtual void AddWaits(std::vector<platform::WaitSource>& sources,
                        std::optional<std::chrono::milliseconds>& timeout) = 0;
  // Handles what has become ready, without blocking. Runs after each wait, whatever woke it.
  virtual void Process() = 0;

 protected:
  ~TEventSource() = default;
};
