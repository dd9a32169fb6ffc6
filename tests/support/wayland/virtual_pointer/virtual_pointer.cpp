// A pointer for the tests on a wlroots compositor (sway), which has none of its own when it
// runs headless: a client of zwlr_virtual_pointer_manager_v1 that creates one virtual pointer
// and stays connected, so that the seat keeps a pointer for as long as it runs.
//
// Usage: virtual-pointer WIDTH HEIGHT   (the output's size, for absolute positions)
// It reads commands from standard input, one a line, and answers each with "ok" once the
// compositor has handled it (a round trip), or "error" for a command it does not know:
//   move X Y        the pointer to X, Y on the output
//   press BUTTON    a button (a Linux input code: 272 is the left button) down
//   release BUTTON  and up
// It ends at the end of its input, or with status 1 when it cannot connect or the compositor
// offers no virtual pointers.
#include <time.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    static_cast<Globals*>(data)->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

std::uint32_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Sends one command's events; false if the command is not known.
bool Send(zwlr_virtual_pointer_v1* pointer, const std::string& line, std::uint32_t width,
          std::uint32_t height) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command == "move") {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    if (!(words >> x >> y)) return false;
    zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMilliseconds(), x, y, width, height);
  } else if (command == "press" || command == "release") {
    std::uint32_t button = 0;
    if (!(words >> button)) return false;
    zwlr_virtual_pointer_v1_button(pointer, NowMilliseconds(), button, command == "press" ? 1 : 0);
  } else {
    return false;
  }
  zwlr_virtual_pointer_v1_frame(pointer);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: virtual-pointer WIDTH HEIGHT\n");
    return 2;
  }
  const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual-pointer: cannot connect to the compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "virtual-pointer: the compositor offers no virtual pointers\n");
    wl_display_disconnect(display);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, nullptr);
  int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
  std::cout << (status == 0 ? "ok" : "error") << std::endl;
  for (std::string line; status == 0 && std::getline(std::cin, line);) {
    const bool known = Send(pointer, line, width, height);
    if (wl_display_roundtrip(display) < 0) status = 1;
    std::cout << (known && status == 0 ? "ok" : "error") << std::endl;
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return status;
}
