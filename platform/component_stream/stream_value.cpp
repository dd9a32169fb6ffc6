/*
 * Names value tags for display by using the tag's number as an index into a table.
 */
#include "platform/component_stream/stream_value.h"

namespace platform {

std::string_view ValueTagName(ValueTag tag) {
  // Indexed by the tag's value.
  constexpr std::string_view kNames[] = {
      "Null",     "List", "Int8",    "Int16", "Int32",      "Extended", "String",     "Ident",
      "False",    "True", "Binary",  "Set",   "LString",    "Nil",      "Collection", "Single",
      "Currency", "Date", "WString", "Int64", "UTF8String", "UString",  "QWord"};
  const auto index = static_cast<std::size_t>(tag);
  // The table ends at kQWord (22), so a byte such as 42 gives "unknown" instead of reading past
  // it.
  return index < std::size(kNames) ? kNames[index] : "unknown";
}

}  // namespace platform
