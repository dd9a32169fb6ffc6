/*
 * Starts and stops publishing as buses come and go, all from the application's event loop.
 * StartPlatformAccessibility chooses the address, the constructor queues Start, and Start either
 * publishes at once or creates the status watcher, whose callback leads to Publish. From then on
 * the loop collects descriptors and deadlines through AddWaits and calls Process, which drops a
 * connection that reports its loss.
 */
#include "platform/accessibility/atspi/atspi_bridge.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <exception>
#include <utility>

#include "platform/core/application.h"

namespace platform::accessibility::atspi {
namespace {

std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

// sd_bus_open_user's own rule: the address in the environment, else the user's bus socket.
bool HasSessionBus() {
  // An address that is set is taken at its word. Otherwise a runtime directory of /run/user/1000
  // leads to a look for /run/user/1000/bus, which only has to exist.
  if (!Environment("DBUS_SESSION_BUS_ADDRESS").empty()) return true;
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  struct stat socket_status {};
  return !runtime.empty() && stat((runtime + "/bus").c_str(), &socket_status) == 0;
}

}  // namespace

AtspiBridge::AtspiBridge(TApplication& application, std::string name, std::string fixed_address)
    : application_(application), name_(std::move(name)), fixed_address_(std::move(fixed_address)) {
  application_.AddEventSource(*this);
  // After the first messages, which show the window: the library and the bus wait for that.
  application_.QueueAsyncCall([this, alive = std::weak_ptr<const bool>(alive_)] {
    // The queued call can outlive the bridge. alive_ goes with the bridge, so an expired pointer
    // means that `this` must not be touched.
    if (!alive.expired()) Start();
  });
}

AtspiBridge::~AtspiBridge() {
  application_.RemoveEventSource(*this);
}

void AtspiBridge::Start() {
  sd_ = SdBus::Load();
  // Without the library both connections stay null, and AddWaits and Process have nothing to do.
  if (sd_ == nullptr) return;
  if (!fixed_address_.empty()) {
    Publish(fixed_address_);
    return;
  }
  try {
    status_ = std::make_unique<AccessibilityStatus>(
        *sd_, [this](const std::string& address) { Publish(address); });
  } catch (const std::exception&) {
    status_.reset();
  }
}

void AtspiBridge::Publish(const std::string& address) {
  // A repeated address is ignored only if the publisher is in the state it calls for. An address
  // whose publisher could not be made is therefore tried again when it is reported again, while an
  // empty one with no publisher returns here.
  if (address == published_address_ && (publisher_ != nullptr) == !address.empty()) return;
  publisher_.reset();
  published_address_ = address;
  if (address.empty()) return;
  try {
    publisher_ = std::make_unique<AtspiPublisher>(*sd_, address, application_, name_);
  } catch (const std::exception&) {
    publisher_.reset();
  }
}

void AtspiBridge::AddWaits(std::vector<WaitSource>& sources,
                           std::optional<std::chrono::milliseconds>& timeout) {
  if (status_ != nullptr) status_->Connection().AddWaits(sources, timeout);
  if (publisher_ != nullptr) publisher_->Connection().AddWaits(sources, timeout);
}

// The status connection's callbacks may replace the publisher; its own never do.
void AtspiBridge::Process() {
  if (status_ != nullptr && !status_->Connection().Process()) {
    status_.reset();
    // With the watcher gone nothing would report that accessibility went off, so publishing ends
    // with it.
    Publish("");
  }
  if (publisher_ != nullptr && !publisher_->Connection().Process()) Publish("");
}

}  // namespace platform::accessibility::atspi

namespace platform::accessibility {

std::unique_ptr<PlatformAccessibility> StartPlatformAccessibility(TApplication& application,
                                                                  const std::string& name) {
  std::string address = atspi::Environment("AT_SPI_BUS_ADDRESS");
  if (address.empty() && !atspi::HasSessionBus()) return nullptr;
  return std::make_unique<atspi::AtspiBridge>(application, name, std::move(address));
}

}  // namespace platform::accessibility
