// Writes a layout as the binary component stream ("TPF0") that the program reads.
//
// The encoding is the smallest that holds each value: an integer as Int8, Int16 or Int32
// (Int64 beyond), a string of at most 255 bytes as String and a longer one as LString, an
// identifier as Ident, a truth value as True or False. The text form has no inherited or
// inline objects, so no component carries a prefix byte.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/layout_converter/layout.h"

namespace layout_converter {

// Appends the value's tag and payload.
void WriteValue(const Value& value, std::vector<std::byte>& out);

// The signature, then the root object with its properties and children, in their order.
// Throws std::invalid_argument for a name too long for the stream.
std::vector<std::byte> WriteComponentStream(const Object& root);

}  // namespace layout_converter
