/*
 * Moves forward through a span of bytes it does not own, turning them into numbers, strings and
 * sub-spans. The reads all end in ReadBytes, which checks the count against what is left before it
 * advances the offset. A length declared in the stream goes through CheckLength first, so that the
 * error can give that length and the offset where it was declared.
 */
#include "platform/component_stream/stream_cursor.h"

#include "platform/component_stream/read_error.h"

namespace platform {

void FailRead(std::string_view fault, std::size_t offset) {
  throw EReadError("Invalid stream format: " + std::string(fault) + " at offset " +
                   std::to_string(offset));
}

void StreamCursor::FailEndOfStream(std::string_view what) const {
  FailRead("unexpected end of stream in " + std::string(what), offset_);
}

void StreamCursor::CheckLength(std::uint64_t length, std::size_t length_offset,
                               std::string_view what) const {
  if (length > Remaining()) {
    FailRead(std::string(what) + " of " + std::to_string(length) +
                 " bytes runs past the end of the stream (" + std::to_string(Remaining()) +
                 " bytes left)",
             length_offset);
  }
}

// The result views the cursor's own bytes without copying, so it is good only while those bytes
// live. A count of zero gives an empty span, even at the end.
std::span<const std::byte> StreamCursor::ReadBytes(std::size_t count, std::string_view what) {
  if (count > Remaining()) FailEndOfStream(what);
  const std::span<const std::byte> result = bytes_.subspan(offset_, count);
  offset_ += count;
  return result;
}

std::uint8_t StreamCursor::ReadByte(std::string_view what) {
  return std::to_integer<std::uint8_t>(ReadBytes(1, what)[0]);
}

std::uint8_t StreamCursor::PeekByte(std::string_view what) const {
  if (Remaining() == 0) FailEndOfStream(what);
  return std::to_integer<std::uint8_t>(bytes_[offset_]);
}

template <class T>
T StreamCursor::ReadLittleEndian(std::string_view what) {
  const std::span<const std::byte> raw = ReadBytes(sizeof(T), what);
  T value = 0;
  // Goes from the last byte, the most significant, down to the first: 34 12 gives 0x12, then
  // 0x1234. Testing before the decrement ends the loop without wrapping the unsigned index.
  for (std::size_t i = sizeof(T); i-- > 0;) {
    value = static_cast<T>((value << 8) | std::to_integer<T>(raw[i]));
  }
  return value;
}

std::uint16_t StreamCursor::ReadUInt16(std::string_view what) {
  return ReadLittleEndian<std::uint16_t>(what);
}

std::uint32_t StreamCursor::ReadUInt32(std::string_view what) {
  return ReadLittleEndian<std::uint32_t>(what);
}

std::uint64_t StreamCursor::ReadUInt64(std::string_view what) {
  return ReadLittleEndian<std::uint64_t>(what);
}

std::string StreamCursor::ReadShortString(std::string_view what) {
  // Taken before the length byte is consumed: a length of 5 at offset 10 is reported at 10, not
  // 11.
  const std::size_t length_offset = offset_;
  const std::uint8_t length = ReadByte(what);
  CheckLength(length, length_offset, what);
  const std::span<const std::byte> text = ReadBytes(length, what);
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::span<const std::byte> StreamCursor::ReadCounted(std::size_t unit_size, std::string_view what) {
  const std::size_t count_offset = offset_;
  // Widened before multiplying: 0x80000000 units of 2 bytes would wrap to 0 in 32 bits and pass
  // the check. Once checked, the length fits in std::size_t.
  const std::uint64_t length = std::uint64_t{ReadUInt32(what)} * unit_size;
  CheckLength(length, count_offset, what);
  return ReadBytes(static_cast<std::size_t>(length), what);
}

}  // namespace platform
