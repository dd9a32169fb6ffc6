// One connection to a D-Bus bus through sd-bus, as the event loop serves it: its descriptor,
// what it waits for and when it must run at the latest, and its processing.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/accessibility/atspi/sd_bus_library.h"
#include "platform/backend.h"

namespace platform::accessibility::atspi {

class BusConnection {
 public:
  // Takes `bus`, started or being started; closes it when it goes, without waiting for what it
  // has not sent yet.
  BusConnection(const SdBus& sd, sd_bus* bus) : sd_(sd), bus_(bus) {}
  ~BusConnection();
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  sd_bus* Get() const { return bus_; }
  void AddWaits(std::vector<WaitSource>& sources,
                std::optional<std::chrono::milliseconds>& timeout) const;
  // Handles everything that has arrived, and sends what waits to be sent, without blocking.
  // False once the connection is lost.
  bool Process();

 private:
  const SdBus& sd_;
  sd_bus* bus_;
};

}  // namespace platform::accessibility::atspi
