// EReadError: a component stream that cannot be read, or that does not fit what reads it.
#pragma once

#include <stdexcept>

namespace platform {

// The message names the fault and the byte offset in the stream where it stands.
class EReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
