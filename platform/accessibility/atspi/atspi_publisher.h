// The application on the accessibility bus, for as long as an assistive technology is there:
// the connection to the bus, the tree of the application's controls published on it
// (atspi_objects.h), the application's registration with the registry (Socket.Embed), and
// the tree's reports sent as AT-SPI2 events.
#pragma once

#include <memory>
#include <string>

#include "platform/accessibility/accessible_tree.h"
#include "platform/accessibility/atspi/atspi_objects.h"
#include "platform/accessibility/atspi/bus_connection.h"

class TApplication;

namespace platform::accessibility::atspi {

class AtspiPublisher final : private AccessibleTreeObserver {
 public:
  // Connects to the accessibility bus at `address` and publishes the application's tree; it
  // registers with the registry once connected. Throws std::runtime_error if the connection
  // cannot even be started.
  AtspiPublisher(const SdBus& sd, const std::string& address, TApplication& application,
                 const std::string& name);
  ~AtspiPublisher();

  BusConnection& Connection() { return *connection_; }

 private:
  static int OnConnected(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnEmbedded(sd_bus_message* message, void* self, sd_bus_error* error);

  void WindowActivated(NodeId frame, bool active) override;
  void StateChanged(NodeId node, State state, bool value) override;
  void FocusGained(NodeId node) override;
  void NameChanged(NodeId node) override;
  void BoundsChanged(NodeId node) override;
  void ChildrenChanged(NodeId parent) override;
  // Sends an event of AT-SPI2's form (siiva{sv}) from `node`, whose any_data is an int 0 or,
  // for `text`, that string.
  void Emit(NodeId node, const char* interface, const char* member, const char* detail,
            std::int32_t detail1, const std::string* text = nullptr);

  const SdBus& sd_;
  std::unique_ptr<BusConnection> connection_;
  AccessibleTree tree_;
  AtspiObjects objects_;
  bool embedded_ = false;  // until then nobody listens, and nothing is sent
};

}  // namespace platform::accessibility::atspi
