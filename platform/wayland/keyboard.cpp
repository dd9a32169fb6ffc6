/*
 * Turns the compositor's key codes into the program's keys. SetKeymap loads xkbcommon on first use
 * and builds a keymap and its state; UpdateModifiers keeps that state current, and KeyOf and
 * Repeats read from it. Without a keymap they report no key and no repeat.
 */
#include "platform/wayland/keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace platform::wayland {
namespace {

// wl_keyboard's key codes are the kernel's; xkb's are X's, 8 more.
constexpr std::uint32_t kXkbOffset = 8;

}  // namespace

Keyboard::~Keyboard() {
  // State, keymap and context go while xkb_ still holds the functions that release them.
  Drop();
  if (context_ != nullptr) xkb_->ContextUnref(context_);
}

bool Keyboard::Loaded() {
  if (xkb_ != nullptr) return context_ != nullptr;
  // A failed load is remembered and not tried again with the next keymap.
  if (failure_) return false;
  std::string why;
  xkb_ = XkbLibrary::Load(why);
  if (xkb_ == nullptr) {
    failure_ = why;
    return false;
  }
  context_ = xkb_->ContextNew(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                             XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  return context_ != nullptr;
}

void Keyboard::Drop() {
  if (state_ != nullptr) xkb_->StateUnref(state_);
  if (keymap_ != nullptr) xkb_->KeymapUnref(keymap_);
  state_ = nullptr;
  keymap_ = nullptr;
}

// Private mapping: from wl_seat version 7 on the compositor may hand out a mapping that
// cannot be shared for writing.
void Keyboard::SetKeymap(int fd, std::uint32_t size) {
  // The old keymap goes first, so a failure below leaves none.
  Drop();
  void* text =
      size > 0 && Loaded() ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  // The mapping outlives the descriptor, which is closed on failure too.
  close(fd);
  if (text == MAP_FAILED) return;
  keymap_ = xkb_->KeymapNewFromString(context_, static_cast<const char*>(text),
                                      XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap_ != nullptr) state_ = xkb_->StateNew(keymap_);
}

void Keyboard::UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                               std::uint32_t group) {
  // The compositor's group is passed as the locked layout, the other two layouts as 0.
  if (state_ != nullptr) xkb_->StateUpdateMask(state_, depressed, latched, locked, 0, 0, group);
}

std::optional<Key> Keyboard::KeyOf(std::uint32_t code) const {
  if (state_ == nullptr) return std::nullopt;
  // For example, the space bar is evdev code 57 and xkb code 65.
  const xkb_keycode_t key = code + kXkbOffset;
  const xkb_layout_index_t layout = xkb_->StateKeyGetLayout(state_, key);
  const xkb_keysym_t* symbols = nullptr;
  if (xkb_->KeymapKeyGetSymsByLevel(keymap_, key, layout, 0, &symbols) < 1) return std::nullopt;
  switch (symbols[0]) {
    case XKB_KEY_space:
      return Key::kSpace;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return Key::kReturn;
    default:
      return std::nullopt;
  }
}

bool Keyboard::Repeats(std::uint32_t code) const {
  return keymap_ != nullptr && xkb_->KeymapKeyRepeats(keymap_, code + kXkbOffset) != 0;
}

}  // namespace platform::wayland
