// The keyboard's keymap and state, through xkbcommon (loaded with the first keymap): which of
// the compositor's key codes are the keys the controls react to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/wayland/xkb_library.h"

namespace platform::wayland {

class Keyboard {
 public:
  Keyboard() = default;
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The keymap of wl_keyboard.keymap, in xkb's text format, in the descriptor `fd` of `size`
  // bytes (closed here). A keymap that cannot be read leaves no keymap: no key is known.
  void SetKeymap(int fd, std::uint32_t size);
  void UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                       std::uint32_t group);
  // The key that the evdev key code `code` of wl_keyboard.key is, as X11 reads it: the first
  // level of the key in the current layout (Shift does not turn Space into another key).
  std::optional<Key> KeyOf(std::uint32_t code) const;
  // Whether the keymap lets the key repeat while held.
  bool Repeats(std::uint32_t code) const;
  // Why xkbcommon could not be loaded, if it could not: the keys cannot be read then.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  bool Loaded();
  void Drop();

  std::unique_ptr<XkbLibrary> xkb_;
  std::optional<std::string> failure_;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace platform::wayland
