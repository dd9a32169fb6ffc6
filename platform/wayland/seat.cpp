/*
 * Turns what the compositor says about the pointer and the keyboard into SeatEvents calls that
 * name the surface concerned. libwayland calls the static listeners with the Seat as `data`: the
 * capabilities create or drop the two devices, whose own listeners then track the surface each is
 * in, the pixel under the pointer, the left button and the keys held. Those two surfaces gate the
 * reports: while one is null, that device's motion, button or key events go no further. Repeated
 * presses take another path, from the event loop through RepeatDueKey.
 */
#include "platform/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace platform::wayland {
namespace {

// The cursor theme's size when XCURSOR_SIZE does not say, as libwayland-cursor's users take it.
constexpr int kDefaultCursorSize = 24;

// Surface coordinates are fixed-point with 8 fraction bits; the pixel is the one they lie in,
// also left of or above the surface (an arithmetic shift rounds down).
Point PixelAt(wl_fixed_t x, wl_fixed_t y) {
  // 2.5 arrives as 640 and gives 2; -0.5 arrives as -128 and gives -1, where a division by 256
  // would give 0, a pixel inside the surface.
  return {x >> 8, y >> 8};
}

int CursorSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  // atoi gives 0 for text that is no number, so an unset variable, "abc", "0" and "-5" all end at
  // 24, while "32" gives 32.
  const int parsed = size != nullptr ? std::atoi(size) : 0;
  return parsed > 0 ? parsed : kDefaultCursorSize;
}

// libwayland aborts the program when an event arrives for a null listener slot, so the events of
// no interest get empty functions.
void IgnoreAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void IgnoreFrame(void*, wl_pointer*) {}
void IgnoreAxisSource(void*, wl_pointer*, std::uint32_t) {}
void IgnoreAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void IgnoreAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void IgnoreAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

}  // namespace

Seat::Seat(const WaylandLibraries& wl, const WaylandConnection& connection, SeatEvents& events)
    : wl_(wl), connection_(connection), events_(events) {
  seat_ = connection.BindSeat();
  // Without a seat no listener is set, so no device is ever created and nothing is reported.
  if (seat_ == nullptr) return;
  // libwayland keeps the listener's address, not a copy, so the table has to be static; the same
  // holds for the device listeners below.
  static constexpr wl_seat_listener kListener{.capabilities = &OnCapabilities, .name = &OnName};
  wl_.Listen(seat_, kListener, this);
}

Seat::~Seat() {
  // The devices go first, while seat_ can still be asked for its version.
  Release(true, true);
  wl_.Destroy(cursor_surface_, WL_SURFACE_DESTROY);
  // The cursor surface shows a buffer that belongs to the theme, so it goes before the theme; the
  // theme needs the library's function, so it goes before cursor_library_ does.
  if (cursor_theme_ != nullptr) cursor_library_->ThemeDestroy(cursor_theme_);
  // A seat older than this version does not know the release request and must not be sent it.
  if (seat_ != nullptr && wl_.VersionOf(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_.Destroy(seat_, WL_SEAT_RELEASE);
  } else {
    wl_.Forget(seat_);
  }
}

void Seat::OnCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  static_cast<Seat*>(data)->SetCapabilities(capabilities);
}

void Seat::OnName(void*, wl_seat*, const char*) {}

// `capabilities` is the whole present set, not a change, so it is compared with the devices held:
// 3 (pointer and keyboard) followed by 2 drops the pointer and leaves the keyboard as it is, and
// the same set again does nothing.
void Seat::SetCapabilities(std::uint32_t capabilities) {
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_.Create<wl_pointer>(seat_, WL_SEAT_GET_POINTER, wl_pointer_interface, nullptr);
    static constexpr wl_pointer_listener kListener{.enter = &OnPointerEnter,
                                                   .leave = &OnPointerLeave,
                                                   .motion = &OnPointerMotion,
                                                   .button = &OnPointerButton,
                                                   .axis = &IgnoreAxis,
                                                   .frame = &IgnoreFrame,
                                                   .axis_source = &IgnoreAxisSource,
                                                   .axis_stop = &IgnoreAxisStop,
                                                   .axis_discrete = &IgnoreAxisDiscrete,
                                                   .axis_value120 = &IgnoreAxisValue120};
    wl_.Listen(pointer_, kListener, this);
  } else if (!pointer && pointer_ != nullptr) {
    // The leave is reported before Release clears pointer_surface_; after it, OnPointerLeave would
    // find no match and stay silent. The serial 0 is not read.
    if (pointer_surface_ != nullptr) OnPointerLeave(this, pointer_, 0, pointer_surface_);
    Release(true, false);
  }
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ =
        wl_.Create<wl_keyboard>(seat_, WL_SEAT_GET_KEYBOARD, wl_keyboard_interface, nullptr);
    static constexpr wl_keyboard_listener kListener{.keymap = &OnKeymap,
                                                    .enter = &OnKeyboardEnter,
                                                    .leave = &OnKeyboardLeave,
                                                    .key = &OnKey,
                                                    .modifiers = &OnModifiers,
                                                    .repeat_info = &OnRepeatInfo};
    wl_.Listen(keyboard_, kListener, this);
  } else if (!keyboard && keyboard_ != nullptr) {
    // Also before Release, which empties keys_down_: the handler needs it to tell whether keys
    // were taken.
    if (keyboard_surface_ != nullptr) OnKeyboardLeave(this, keyboard_, 0, keyboard_surface_);
    Release(false, true);
  }
}

// Without a word to the events: the devices went, or the seat goes.
void Seat::Release(bool pointer, bool keyboard) {
  // Pointer and keyboard have the version of the seat they came from, and their release requests
  // exist since version 3.
  const bool releasable = seat_ != nullptr && wl_.VersionOf(seat_) >= 3;
  if (pointer && pointer_ != nullptr) {
    releasable ? wl_.Destroy(pointer_, WL_POINTER_RELEASE) : wl_.Forget(pointer_);
    pointer_ = nullptr;
    pointer_surface_ = nullptr;
    left_button_down_ = false;
  }
  if (keyboard && keyboard_ != nullptr) {
    releasable ? wl_.Destroy(keyboard_, WL_KEYBOARD_RELEASE) : wl_.Forget(keyboard_);
    keyboard_ = nullptr;
    keyboard_surface_ = nullptr;
    keys_down_.clear();
    repeat_.StopAll();
  }
}

// Clears the state without a report. A leave that still comes for the surface no longer matches
// and is dropped by the leave handlers.
void Seat::Forget(wl_surface* surface) {
  if (pointer_surface_ == surface) {
    pointer_surface_ = nullptr;
    left_button_down_ = false;
  }
  if (keyboard_surface_ == surface) {
    keyboard_surface_ = nullptr;
    keys_down_.clear();
    repeat_.StopAll();
  }
}

void Seat::OnPointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                          wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<Seat*>(data);
  // libwayland passes null for a surface that the client has already destroyed.
  if (surface == nullptr) return;
  self->pointer_surface_ = surface;
  self->pointer_position_ = PixelAt(x, y);
  // The cursor has to be set anew at each enter, with that enter's serial.
  self->SetCursor(serial);
  self->events_.PointerMoved(surface, self->pointer_position_);
}

// While the left button is held the compositor keeps the pointer here until the release.
void Seat::OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
  auto* self = static_cast<Seat*>(data);
  if (surface == nullptr || surface != self->pointer_surface_) return;
  self->pointer_surface_ = nullptr;
  self->left_button_down_ = false;
  self->events_.PointerLeft(surface);
}

void Seat::OnPointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<Seat*>(data);
  self->pointer_position_ = PixelAt(x, y);
  if (self->pointer_surface_ != nullptr) {
    self->events_.PointerMoved(self->pointer_surface_, self->pointer_position_);
  }
}

void Seat::OnPointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t,
                           std::uint32_t button, std::uint32_t state) {
  auto* self = static_cast<Seat*>(data);
  if (button != BTN_LEFT || self->pointer_surface_ == nullptr) return;
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  // Reports alternate between down and up: a release whose press was not seen here, or came before
  // a leave, finds left_button_down_ false and is dropped.
  if (down == self->left_button_down_) return;
  self->left_button_down_ = down;
  self->events_.LeftButton(self->pointer_surface_, self->pointer_position_, down);
}

// The library and the theme are loaded when the pointer first comes: a run without a pointer
// never loads them. Without them the compositor's cursor stays.
void Seat::SetCursor(std::uint32_t serial) {
  // The flag is set before the attempt, so a failed load is not tried again at every enter.
  if (!std::exchange(cursor_tried_, true)) MakeCursor();
  if (cursor_surface_ == nullptr) return;
  wl_.Request(pointer_, WL_POINTER_SET_CURSOR, serial, cursor_surface_, cursor_hotspot_.x,
              cursor_hotspot_.y);
}

// Each early return leaves cursor_surface_ null, which SetCursor takes to mean that there is no
// cursor to set.
void Seat::MakeCursor() {
  cursor_library_ = CursorLibrary::Load();
  if (cursor_library_ == nullptr) return;
  const CursorLibrary& library = *cursor_library_;
  cursor_theme_ = library.ThemeLoad(std::getenv("XCURSOR_THEME"), CursorSize(), connection_.Shm());
  if (cursor_theme_ == nullptr) return;
  wl_cursor* cursor = library.ThemeGetCursor(cursor_theme_, "left_ptr");
  if (cursor == nullptr) cursor = library.ThemeGetCursor(cursor_theme_, "default");
  if (cursor == nullptr || cursor->image_count == 0) return;
  // Only the first image is used, so an animated cursor stands still.
  wl_cursor_image* image = cursor->images[0];
  cursor_surface_ = wl_.Create<wl_surface>(connection_.Compositor(), WL_COMPOSITOR_CREATE_SURFACE,
                                           wl_surface_interface, nullptr);
  wl_.Request(cursor_surface_, WL_SURFACE_ATTACH, library.ImageGetBuffer(image), 0, 0);
  wl_.Request(cursor_surface_, WL_SURFACE_DAMAGE, 0, 0, static_cast<std::int32_t>(image->width),
              static_cast<std::int32_t>(image->height));
  // The attached image and its damage are pending until this commit, so it comes last.
  wl_.Request(cursor_surface_, WL_SURFACE_COMMIT);
  cursor_hotspot_ = {static_cast<std::int32_t>(image->hotspot_x),
                     static_cast<std::int32_t>(image->hotspot_y)};
}

void Seat::OnKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
  auto* self = static_cast<Seat*>(data);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    // The descriptor is the client's to close once received, so a keymap that is not read must not
    // leave it open.
    close(fd);
    return;
  }
  self->keymap_.SetKeymap(fd, size);
}

// The keys already held when the keyboard comes are not presses: their press went elsewhere.
void Seat::OnKeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                           wl_array*) {
  auto* self = static_cast<Seat*>(data);
  if (surface == nullptr) return;
  self->keyboard_surface_ = surface;
  self->events_.KeyboardFocus(surface, true);
}

void Seat::OnKeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
  auto* self = static_cast<Seat*>(data);
  if (surface == nullptr || surface != self->keyboard_surface_) return;
  self->keyboard_surface_ = nullptr;
  self->repeat_.StopAll();
  // Read before the clear below. KeysTaken goes out ahead of the focus loss because the backend
  // acts on it only while the form is still active.
  const bool keys_taken = !self->keys_down_.empty();
  self->keys_down_.clear();
  if (keys_taken) self->events_.KeysTaken(surface);
  self->events_.KeyboardFocus(surface, false);
}

// A press of any key stops the repeat of the one before, as on X11.
void Seat::OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t code,
                 std::uint32_t state) {
  auto* self = static_cast<Seat*>(data);
  if (self->keyboard_surface_ == nullptr) return;
  const std::optional<Key> key = self->keymap_.KeyOf(code);
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    // Comes before the check of the key, so a key without a Key value ends the repeat as well.
    self->repeat_.StopAll();
    if (!key) return;
    // The Key is kept by code so that the release reports the one that was pressed, whatever the
    // keymap would give for the code by then.
    self->keys_down_[code] = *key;
    if (self->keymap_.Repeats(code)) self->repeat_.Start(code, *key);
    self->events_.KeyChanged(self->keyboard_surface_, *key, true);
    return;
  }
  // Names only the released code, while a press stops whatever repeats.
  self->repeat_.Stop(code);
  const auto down = self->keys_down_.find(code);
  if (down == self->keys_down_.end()) return;  // held when the keyboard came
  // Copied out first, since the erase invalidates `down`.
  const Key released = down->second;
  self->keys_down_.erase(down);
  self->events_.KeyChanged(self->keyboard_surface_, released, false);
}

void Seat::OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                       std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  static_cast<Seat*>(data)->keymap_.UpdateModifiers(depressed, latched, locked, group);
}

void Seat::OnRepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
  static_cast<Seat*>(data)->repeat_.SetRate(rate, delay);
}

// Called from the event loop, not by a listener. The repeat leaves keys_down_ alone, so however
// many presses it adds, one release ends them.
void Seat::RepeatDueKey() {
  const std::optional<Key> key = repeat_.Due();
  if (key && keyboard_surface_ != nullptr) events_.KeyChanged(keyboard_surface_, *key, true);
}

}  // namespace platform::wayland
