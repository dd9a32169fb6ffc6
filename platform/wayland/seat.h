// The seat: the pointer and the keyboard, as the compositor hands them out, with the cursor
// image (from the cursor theme: a Wayland client sets its own) and key repeat.
//
// What they report goes to SeatEvents per surface. The compositor keeps the pointer's events
// coming to the surface a button was pressed in until it is released, also outside it, as
// X's implicit grab does, so the press follows the pointer off the button and back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/wayland/cursor_library.h"
#include "platform/wayland/key_repeat.h"
#include "platform/wayland/keyboard.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_libraries.h"

struct wl_array;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct wl_cursor_theme;

namespace platform::wayland {

class SeatEvents {
 public:
  // The pointer moved over `surface`, or anywhere while the left button is held after a press
  // in it.
  virtual void PointerMoved(wl_surface* surface, Point position) = 0;
  virtual void PointerLeft(wl_surface* surface) = 0;
  virtual void LeftButton(wl_surface* surface, Point position, bool down) = 0;
  virtual void KeyboardFocus(wl_surface* surface, bool focused) = 0;
  // A press again of a held key comes as another `down`.
  virtual void KeyChanged(wl_surface* surface, Key key, bool down) = 0;
  // Keys reported down lost the keyboard with `surface`: their releases go elsewhere.
  virtual void KeysTaken(wl_surface* surface) = 0;

 protected:
  ~SeatEvents() = default;
};

class Seat {
 public:
  Seat(const WaylandLibraries& wl, const WaylandConnection& connection, SeatEvents& events);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  // The key repeat's timer, for the event loop's wait.
  int RepeatDescriptor() const { return repeat_.Descriptor(); }
  // Presses the held key again if its time has come.
  void RepeatDueKey();
  // `surface` is going away: nothing more is reported for it.
  void Forget(wl_surface* surface);
  // Why the keys cannot be read, if they cannot (xkbcommon is missing).
  const std::optional<std::string>& Failure() const { return keymap_.Failure(); }

 private:
  static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  static void OnName(void* data, wl_seat* seat, const char* name);
  void SetCapabilities(std::uint32_t capabilities);

  static void OnPointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                             wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  static void OnPointerLeave(void* data, wl_pointer* pointer, std::uint32_t serial,
                             wl_surface* surface);
  static void OnPointerMotion(void* data, wl_pointer* pointer, std::uint32_t time, wl_fixed_t x,
                              wl_fixed_t y);
  static void OnPointerButton(void* data, wl_pointer* pointer, std::uint32_t serial,
                              std::uint32_t time, std::uint32_t button, std::uint32_t state);
  void SetCursor(std::uint32_t serial);
  void MakeCursor();

  static void OnKeymap(void* data, wl_keyboard* keyboard, std::uint32_t format, int fd,
                       std::uint32_t size);
  static void OnKeyboardEnter(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                              wl_surface* surface, wl_array* keys);
  static void OnKeyboardLeave(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                              wl_surface* surface);
  static void OnKey(void* data, wl_keyboard* keyboard, std::uint32_t serial, std::uint32_t time,
                    std::uint32_t code, std::uint32_t state);
  static void OnModifiers(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                          std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group);
  static void OnRepeatInfo(void* data, wl_keyboard* keyboard, std::int32_t rate,
                           std::int32_t delay);
  void Release(bool pointer, bool keyboard);

  const WaylandLibraries& wl_;
  const WaylandConnection& connection_;
  SeatEvents& events_;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;

  wl_surface* pointer_surface_ = nullptr;
  Point pointer_position_;
  bool left_button_down_ = false;
  std::unique_ptr<CursorLibrary> cursor_library_;  // loaded when the pointer first comes
  bool cursor_tried_ = false;
  wl_cursor_theme* cursor_theme_ = nullptr;
  wl_surface* cursor_surface_ = nullptr;
  Point cursor_hotspot_;

  Keyboard keymap_;
  KeyRepeat repeat_;
  wl_surface* keyboard_surface_ = nullptr;
  std::map<std::uint32_t, Key> keys_down_;  // the keys reported down, by code
};

}  // namespace platform::wayland
