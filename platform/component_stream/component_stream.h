// The reader of the binary component stream ("TPF0") that a form's layout is stored in.
//
// ReadComponentStream turns the bytes into a tree of components, their properties and their
// children, and checks only the stream's own grammar. What the names mean (classes, properties,
// event handlers) is for whoever binds the tree; each node records its byte offset so that
// errors found then can name where they stand, too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/component_stream/read_error.h"
#include "platform/component_stream/stream_value.h"

namespace platform {

// Bits of StreamComponent::flags, from the component's prefix byte.
inline constexpr std::uint8_t kComponentInherited = 1;
inline constexpr std::uint8_t kComponentChildPosition = 2;
inline constexpr std::uint8_t kComponentInline = 4;

struct StreamComponent {
  std::size_t offset = 0;  // of the prefix byte, or of the class name when there is none
  std::uint8_t flags = 0;
  std::optional<std::int64_t> child_position;  // present with kComponentChildPosition
  std::string class_name;
  std::string name;
  std::vector<StreamProperty> properties;
  std::vector<StreamComponent> children;
  bool operator==(const StreamComponent&) const = default;
};

// Components and values may nest this deep at most, so that a hostile stream cannot exhaust
// the stack; the root component is the first level.
inline constexpr int kMaxStreamNesting = 64;

// Reads a whole stream: the signature, the root component and nothing after it.
// Throws EReadError on anything else, e.g.
// "Invalid stream format: unknown value tag 0x2a at offset 57".
StreamComponent ReadComponentStream(std::span<const std::byte> bytes);

}  // namespace platform
