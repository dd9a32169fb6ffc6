#include "platform/accessibility/atspi/atspi_publisher.h"

#include <stdexcept>

#include "platform/accessibility/atspi/atspi_names.h"

namespace platform::accessibility::atspi {
namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";

// A bus client connection to `address`, being set up: the connection and its greeting go on
// in the event loop, and a local Connected signal says when they are done.
std::unique_ptr<BusConnection> StartBus(const SdBus& sd, const std::string& address) {
  sd_bus* bus = nullptr;
  if (sd.sd_bus_new(&bus) < 0) throw std::runtime_error("cannot make a bus connection");
  auto connection = std::make_unique<BusConnection>(sd, bus);
  if (sd.sd_bus_set_address(bus, address.c_str()) < 0 || sd.sd_bus_set_bus_client(bus, 1) < 0 ||
      sd.sd_bus_set_connected_signal(bus, 1) < 0 || sd.sd_bus_start(bus) < 0) {
    throw std::runtime_error("cannot connect to the accessibility bus");
  }
  return connection;
}

}  // namespace

AtspiPublisher::AtspiPublisher(const SdBus& sd, const std::string& address,
                               TApplication& application, const std::string& name)
    : sd_(sd),
      connection_(StartBus(sd, address)),
      tree_(application, name, *this),
      objects_(sd, connection_->Get(), tree_) {
  if (sd_.sd_bus_match_signal_async(connection_->Get(), nullptr, nullptr,
                                    "/org/freedesktop/DBus/Local", "org.freedesktop.DBus.Local",
                                    "Connected", OnConnected, nullptr, this) < 0) {
    throw std::runtime_error("cannot watch the accessibility bus connection");
  }
}

// The connection goes first: nothing may call back into the tree while it is freed.
AtspiPublisher::~AtspiPublisher() {
  connection_.reset();
}

int AtspiPublisher::OnConnected(sd_bus_message*, void* self, sd_bus_error*) {
  auto& publisher = *static_cast<AtspiPublisher*>(self);
  const char* unique_name = nullptr;
  sd_bus* bus = publisher.connection_->Get();
  if (publisher.sd_.sd_bus_get_unique_name(bus, &unique_name) < 0) return 0;
  publisher.sd_.sd_bus_call_method_async(bus, nullptr, "org.a11y.atspi.Registry", kRootPath,
                                         "org.a11y.atspi.Socket", "Embed", OnEmbedded, self, "(so)",
                                         unique_name, kRootPath);
  return 0;
}

// A screen reader that started before the program hears the window and the focus from here.
int AtspiPublisher::OnEmbedded(sd_bus_message* message, void* self, sd_bus_error*) {
  auto& publisher = *static_cast<AtspiPublisher*>(self);
  const char* desktop_name = nullptr;
  const char* desktop_path = nullptr;
  if (publisher.sd_.sd_bus_message_get_error(message) != nullptr ||
      publisher.sd_.sd_bus_message_read(message, "(so)", &desktop_name, &desktop_path) < 0) {
    return 0;
  }
  publisher.objects_.SetDesktop(desktop_name, desktop_path);
  publisher.embedded_ = true;
  publisher.tree_.AnnounceCurrentState();
  return 0;
}

void AtspiPublisher::WindowActivated(NodeId frame, bool active) {
  const std::string name = tree_.Name(frame);
  Emit(frame, "org.a11y.atspi.Event.Window", active ? "Activate" : "Deactivate", "", 0, &name);
}

void AtspiPublisher::StateChanged(NodeId node, State state, bool value) {
  Emit(node, kObjectEvents, "StateChanged", AtspiState(state).name, value ? 1 : 0);
}

void AtspiPublisher::FocusGained(NodeId node) {
  Emit(node, "org.a11y.atspi.Event.Focus", "Focus", "", 0);
}

void AtspiPublisher::NameChanged(NodeId node) {
  const std::string name = tree_.Name(node);
  Emit(node, kObjectEvents, "PropertyChange", "accessible-name", 0, &name);
}

void AtspiPublisher::BoundsChanged(NodeId node) {
  Emit(node, kObjectEvents, "BoundsChanged", "", 0);
}

// AT-SPI2's event names the child that came or went, which the tree does not report; the
// program's controls only go with its window, at the end. Clients without a cache of ours
// ask for the children anew.
void AtspiPublisher::ChildrenChanged(NodeId) {}

void AtspiPublisher::Emit(NodeId node, const char* interface, const char* member,
                          const char* detail, std::int32_t detail1, const std::string* text) {
  if (!embedded_) return;
  const std::string path = PathOf(node);
  if (text != nullptr) {
    sd_.sd_bus_emit_signal(connection_->Get(), path.c_str(), interface, member, "siiva{sv}", detail,
                           detail1, 0, "s", text->c_str(), 0U);
  } else {
    sd_.sd_bus_emit_signal(connection_->Get(), path.c_str(), interface, member, "siiva{sv}", detail,
                           detail1, 0, "i", 0, 0U);
  }
}

}  // namespace platform::accessibility::atspi
