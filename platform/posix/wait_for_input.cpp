/*
 * Builds one poll set from the connection and the extra sources and blocks on it. The results in
 * revents are dropped, so the caller has to find out for itself what is ready.
 */
#include "platform/posix/wait_for_input.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace platform::posix {
namespace {

// poll's timeout: -1 for none, else milliseconds as an int.
int PollTimeout(const std::optional<std::chrono::milliseconds>& timeout) {
  if (!timeout) return -1;
  // Clamped before narrowing: a negative timeout becomes 0, a poll that returns at once, and not
  // -1, which would wait without end.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(timeout->count(), 0, INT_MAX));
}

short PollEvents(const WaitSource& source) {
  return static_cast<short>((source.readable ? POLLIN : 0) | (source.writable ? POLLOUT : 0));
}

}  // namespace

void WaitForInput(int connection, const ExtraWaits& extra, const char* server) {
  std::vector<pollfd> descriptors{{.fd = connection, .events = POLLIN, .revents = 0}};
  for (const WaitSource& source : extra.sources) {
    descriptors.push_back({.fd = source.descriptor, .events = PollEvents(source), .revents = 0});
  }
  // An interrupted wait returns normally, as if something were ready.
  if (poll(descriptors.data(), descriptors.size(), PollTimeout(extra.timeout)) < 0 &&
      errno != EINTR) {
    throw EBackendError(std::string("cannot wait for the ") + server + ": " + std::strerror(errno));
  }
}

}  // namespace platform::posix
