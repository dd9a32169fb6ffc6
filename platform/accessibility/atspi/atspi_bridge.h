// The Linux bridge to assistive technology over AT-SPI2: an event source of the application.
//
// With AT_SPI_BUS_ADDRESS set it publishes on that bus from the start. Otherwise it watches
// the session's accessibility status (accessibility_status.h) and publishes only while that
// says on (atspi_publisher.h), leaving the accessibility bus when it goes off. Without any
// session bus it is not made at all (StartPlatformAccessibility). A lost bus ends what it
// served: the accessibility, never the program.
#pragma once

#include <memory>
#include <string>

#include "platform/accessibility/atspi/accessibility_status.h"
#include "platform/accessibility/atspi/atspi_publisher.h"
#include "platform/accessibility/atspi/sd_bus_library.h"
#include "platform/accessibility/platform_accessibility.h"
#include "platform/core/event_source.h"

namespace platform::accessibility::atspi {

class AtspiBridge final : public PlatformAccessibility, private TEventSource {
 public:
  // `fixed_address`: the accessibility bus to use whatever the status says; empty to watch
  // the status. Joins the application's event loop, and starts once the loop runs.
  AtspiBridge(TApplication& application, std::string name, std::string fixed_address);
  ~AtspiBridge() override;

 private:
  void Start();
  // Publishes on the bus at `address`, or stops publishing for an empty one.
  void Publish(const std::string& address);
  void AddWaits(std::vector<WaitSource>& sources,
                std::optional<std::chrono::milliseconds>& timeout) override;
  void Process() override;

  TApplication& application_;
  std::string name_;
  std::string fixed_address_;
  std::string published_address_;
  // Declared in this order so that the connections go before the library.
  std::unique_ptr<SdBus> sd_;
  std::unique_ptr<AccessibilityStatus> status_;
  std::unique_ptr<AtspiPublisher> publisher_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace platform::accessibility::atspi
