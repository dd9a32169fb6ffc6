// The floor the program is measured against on Wayland: the least a Wayland client does to
// open a window like the program's and draw the figure's lines on Return. An xdg toplevel
// with one wl_shm buffer (XRGB8888) at the size the compositor configures, 320 x 240 to start
// with, in the button-face colour; no button, font, decorations of its own or class library.
// On Return (found through the keyboard's keymap, as any client must: a virtual keyboard
// brings a keymap of its own) the figure's lines are worked out in plain double as they are
// drawn (bench/bare_figure.h) and plotted into the buffer with the plain rasterizer, and the
// buffer is committed once. Like the program it ends when its window is closed.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bench/bare_figure.h"
#include "platform/raster/line_raster.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Both colours carry FF in the top byte, which XRGB8888 ignores; the button-face grey is F0 in
// each of red, green and blue.
constexpr std::uint32_t kBackground = 0xFFF0F0F0;
constexpr std::uint32_t kBlack = 0xFF000000;

// One shared-memory image seen from both sides: `buffer` is the compositor's handle, `pixels` this
// process's mapping of the same memory. A null `buffer` means there is no image, and `bytes` is
// kept because munmap needs the mapped length.
struct Buffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t bytes = 0;
};

// The state every listener receives as its data pointer. It lives on main's stack for as long as
// events are dispatched, and the callbacks share it without locks because they run inside main's
// own dispatch calls.
struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;
  wl_surface* surface = nullptr;
  Buffer buffer;
  // The size last asked for, which takes effect only when the surface configure arrives. The
  // initial values stand if the compositor leaves the choice to the client.
  std::int32_t pending_width = 320;
  std::int32_t pending_height = 240;
  bool running = true;
};

void DestroyBuffer(Buffer& buffer) {
  if (buffer.buffer == nullptr) return;
  wl_buffer_destroy(buffer.buffer);
  munmap(buffer.pixels, buffer.bytes);
  // Resetting to the empty state makes a second call harmless, such as main's call at the end when
  // no buffer was ever made.
  buffer = Buffer{};
}

// Replaces the old buffer with a new one filled with the background, so lines drawn at a former
// size are gone. Returns false if the memory cannot be created, sized or mapped; the old buffer
// has been given up by then.
bool MakeBuffer(Client& client, std::int32_t width, std::int32_t height) {
  DestroyBuffer(client.buffer);
  // Four bytes a pixel: 320 x 240 needs 307200 bytes, in rows of 1280. The factors are widened
  // first so that the product is not computed in 32 bits.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  const int fd = memfd_create("bare-wayland", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return false;
  void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(client.shm, fd, static_cast<std::int32_t>(bytes));
  client.buffer = {
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888),
      static_cast<std::uint32_t*>(pixels), width, height, bytes};
  // The buffer keeps the pool's memory alive on the compositor's side, and the mapping outlives
  // the descriptor here, so neither handle is needed after this.
  wl_shm_pool_destroy(pool);
  close(fd);
  std::fill_n(client.buffer.pixels, static_cast<std::size_t>(width) * height, kBackground);
  return true;
}

void Present(Client& client) {
  wl_surface_attach(client.surface, client.buffer.buffer, 0, 0);
  // Damage in buffer coordinates covers the whole image. This request exists from wl_surface
  // version 4, hence the version bound for the compositor in OnGlobal.
  wl_surface_damage_buffer(client.surface, 0, 0, client.buffer.width, client.buffer.height);
  wl_surface_commit(client.surface);
}

void DrawFigure(Buffer& buffer) {
  // The figure reaches beyond a 320 x 240 window, so its lines are clipped to the buffer; without
  // that the index below would run outside the mapping or wrap into another row.
  const platform::Rect clip{0, 0, buffer.width, buffer.height};
  bare_figure::Figure([&buffer, &clip](int x1, int y1, int x2, int y2) {
    platform::ForEachLinePixelIn({x1, y1}, {x2, y2}, clip, [&buffer](platform::Point p) {
      // Rows lie one after another without padding: at width 320, the point (8, 2) is pixel 2 *
      // 320 + 8 = 648.
      buffer.pixels[static_cast<std::size_t>(p.y) * buffer.width + p.x] = kBlack;
    });
  }).Draw();
}

// Listeners: every event of the versions bound has its slot, as libwayland requires.
void OnPing(void*, xdg_wm_base* wm_base, std::uint32_t serial) {
  // The pong must return the ping's serial, or the compositor may take the client for
  // unresponsive.
  xdg_wm_base_pong(wm_base, serial);
}
constexpr xdg_wm_base_listener kWmBaseListener{OnPing};

// Ends a configure sequence: the size stored by OnToplevelConfigure is applied here. The
// acknowledgement goes before the commit that answers it, and a configure with an unchanged size
// keeps the buffer and whatever is drawn in it.
void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto& client = *static_cast<Client*>(data);
  xdg_surface_ack_configure(surface, serial);
  if (client.buffer.buffer == nullptr || client.pending_width != client.buffer.width ||
      client.pending_height != client.buffer.height) {
    if (!MakeBuffer(client, client.pending_width, client.pending_height)) client.running = false;
  }
  Present(client);
}
constexpr xdg_surface_listener kSurfaceListener{OnSurfaceConfigure};

void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                         wl_array*) {
  auto& client = *static_cast<Client*>(data);
  // A zero width or height leaves that dimension to the client, so the previous size is kept.
  if (width > 0 && height > 0) {
    client.pending_width = width;
    client.pending_height = height;
  }
}
void OnClose(void* data, xdg_toplevel*) {
  static_cast<Client*>(data)->running = false;
}
// The two null slots belong to events newer than version 1 of xdg_wm_base, the version bound, so
// they are not sent.
constexpr xdg_toplevel_listener kToplevelListener{OnToplevelConfigure, OnClose, nullptr, nullptr};

void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
  auto& client = *static_cast<Client*>(data);
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The descriptor belongs to the client once received, so it is closed whatever the format; the
  // mapping stays valid without it.
  close(fd);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || text == MAP_FAILED) return;
  // A later keymap replaces the earlier one. Unreferencing null is allowed, which covers the
  // first; if the new text does not compile, the keymap is null and IsReturn answers false.
  xkb_keymap_unref(client.keymap);
  client.keymap =
      xkb_keymap_new_from_string(client.xkb, static_cast<const char*>(text),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
}

// The key's symbol at the first level of its first layout: no modifier changes Return.
bool IsReturn(const Client& client, std::uint32_t key) {
  if (client.keymap == nullptr) return false;
  const xkb_keysym_t* symbols = nullptr;
  // Wayland sends evdev key codes, and XKB codes are 8 higher: Return is evdev 28 and XKB 36.
  const int count = xkb_keymap_key_get_syms_by_level(client.keymap, key + 8, 0, 0, &symbols);
  return count == 1 && symbols[0] == XKB_KEY_Return;
}
void OnEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
  auto& client = *static_cast<Client*>(data);
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !IsReturn(client, key)) return;
  // All the lines go into the buffer before the single commit. Nothing is cleared first, so
  // another press plots the same pixels again while the size is unchanged.
  DrawFigure(client.buffer);
  Present(client);
}
void OnModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {}
constexpr wl_keyboard_listener kKeyboardListener{OnKeymap, OnEnter,     OnLeave,
                                                 OnKey,    OnModifiers, nullptr};

void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& client = *static_cast<Client*>(data);
  const bool has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  // Capabilities may be announced repeatedly; the null check keeps one keyboard object, and with
  // it one listener, at a time.
  if (has_keyboard && client.keyboard == nullptr) {
    client.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(client.keyboard, &kKeyboardListener, &client);
  } else if (!has_keyboard && client.keyboard != nullptr) {
    // Each virtual keyboard that comes and goes is a new keyboard.
    wl_keyboard_destroy(client.keyboard);
    client.keyboard = nullptr;
  }
}
constexpr wl_seat_listener kSeatListener{OnCapabilities, nullptr};

// Runs for each global the compositor announces, recognised by interface name. Only the first seat
// is taken, so there is a single source of key events.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto& client = *static_cast<Client*>(data);
  const auto is = [interface](const wl_interface& i) {
    return std::strcmp(interface, i.name) == 0;
  };
  if (is(wl_compositor_interface)) {
    client.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (is(wl_shm_interface)) {
    client.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (is(xdg_wm_base_interface)) {
    client.wm_base =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(client.wm_base, &kWmBaseListener, &client);
  } else if (is(wl_seat_interface) && client.seat == nullptr) {
    // Version 1: capabilities only, a keyboard without repeat_info.
    client.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    wl_seat_add_listener(client.seat, &kSeatListener, &client);
  }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bare-wayland: cannot connect to the compositor\n");
    return 1;
  }
  Client client;
  client.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &client);
  // Blocks until the compositor has handled the registry request, so the globals it offers have
  // passed through OnGlobal before they are checked.
  wl_display_roundtrip(display);
  if (client.compositor == nullptr || client.shm == nullptr || client.wm_base == nullptr) {
    std::fprintf(stderr, "bare-wayland: the compositor lacks wl_shm or xdg-shell\n");
    return 1;
  }
  client.surface = wl_compositor_create_surface(client.compositor);
  xdg_surface* surface = xdg_wm_base_get_xdg_surface(client.wm_base, client.surface);
  xdg_surface_add_listener(surface, &kSurfaceListener, &client);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, &client);
  xdg_toplevel_set_title(toplevel, "Form1");
  xdg_toplevel_set_app_id(toplevel, "org.pentagonfractal.BareWayland");
  // This commit carries no buffer on purpose: it asks for the first configure, and xdg-shell
  // forbids attaching a buffer before that has been acknowledged. The window appears once
  // OnSurfaceConfigure presents.
  wl_surface_commit(client.surface);
  int status = 0;
  while (client.running) {
    // Sends pending requests, waits for events and runs their listeners, which clear `running` to
    // end the loop. A negative result means the connection has failed.
    if (wl_display_dispatch(display) < 0) {
      std::fprintf(stderr, "bare-wayland: lost the compositor\n");
      status = 1;
      break;
    }
  }
  // The buffer goes while the display is still connected, since destroying its proxy needs the
  // connection.
  DestroyBuffer(client.buffer);
  xkb_keymap_unref(client.keymap);
  xkb_context_unref(client.xkb);
  wl_display_disconnect(display);
  return status;
}
