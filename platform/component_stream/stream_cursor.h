// Bounds-checked reading of the primitive parts of a component stream (used by the reader).
//
// Every read names what it is reading, so that a stream that ends too early or declares a
// length beyond its end fails with a message that says where and in what.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Throws EReadError("Invalid stream format: <fault> at offset <offset>").
[[noreturn]] void FailRead(std::string_view fault, std::size_t offset);

class StreamCursor {
 public:
  explicit StreamCursor(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return offset_; }
  std::size_t Remaining() const { return bytes_.size() - offset_; }

  std::span<const std::byte> ReadBytes(std::size_t count, std::string_view what);
  std::uint8_t ReadByte(std::string_view what);
  std::uint8_t PeekByte(std::string_view what) const;
  // Multi-byte numbers are little-endian.
  std::uint16_t ReadUInt16(std::string_view what);
  std::uint32_t ReadUInt32(std::string_view what);
  std::uint64_t ReadUInt64(std::string_view what);
  // One length byte, then that many bytes.
  std::string ReadShortString(std::string_view what);
  // A 4-byte count of units of `unit_size` bytes, then the units.
  std::span<const std::byte> ReadCounted(std::size_t unit_size, std::string_view what);

 private:
  [[noreturn]] void FailEndOfStream(std::string_view what) const;
  void CheckLength(std::uint64_t length, std::size_t length_offset, std::string_view what) const;
  template <class T>
  T ReadLittleEndian(std::string_view what);

  std::span<const std::byte> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace platform
