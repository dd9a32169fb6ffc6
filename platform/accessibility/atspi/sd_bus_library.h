// sd-bus, the D-Bus library of libsystemd, loaded at run time: the program links nothing of
// it, and maps it only once a session bus is there to talk to.
//
// The functions keep their names as members of SdBus (`sd.sd_bus_process(bus)`), typed from
// Debian's own header, so a call reads as in sd-bus's documentation.
#pragma once

#include <systemd/sd-bus.h>

#include <memory>

#include "platform/posix/shared_library.h"

namespace platform::accessibility::atspi {

#define PENTAGON_SD_BUS_FUNCTIONS(F)  \
  F(sd_bus_open_user)                 \
  F(sd_bus_new)                       \
  F(sd_bus_set_address)               \
  F(sd_bus_set_bus_client)            \
  F(sd_bus_set_connected_signal)      \
  F(sd_bus_start)                     \
  F(sd_bus_close_unref)               \
  F(sd_bus_get_fd)                    \
  F(sd_bus_get_events)                \
  F(sd_bus_get_timeout)               \
  F(sd_bus_process)                   \
  F(sd_bus_get_unique_name)           \
  F(sd_bus_call_method_async)         \
  F(sd_bus_match_signal_async)        \
  F(sd_bus_add_fallback_vtable)       \
  F(sd_bus_emit_signal)               \
  F(sd_bus_send)                      \
  F(sd_bus_reply_method_return)       \
  F(sd_bus_message_new_method_return) \
  F(sd_bus_message_unref)             \
  F(sd_bus_message_append)            \
  F(sd_bus_message_open_container)    \
  F(sd_bus_message_close_container)   \
  F(sd_bus_message_read)              \
  F(sd_bus_message_enter_container)   \
  F(sd_bus_message_exit_container)    \
  F(sd_bus_message_skip)              \
  F(sd_bus_message_get_error)         \
  F(sd_bus_message_get_path)

struct SdBus {
#define PENTAGON_SD_BUS_MEMBER(name) decltype(&::name) name = nullptr;
  PENTAGON_SD_BUS_FUNCTIONS(PENTAGON_SD_BUS_MEMBER)
#undef PENTAGON_SD_BUS_MEMBER
  // The marker an object's vtable carries of the format it was written in.
  const unsigned* object_vtable_format = nullptr;

  // Loads libsystemd.so.0 and finds all of the above; null, with nothing left loaded, when
  // either fails.
  static std::unique_ptr<SdBus> Load();
  ~SdBus();

 private:
  SdBus();
  posix::SharedLibrary library_;
};

}  // namespace platform::accessibility::atspi
