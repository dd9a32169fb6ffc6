// A proxy of the test's own in front of an X server, which cuts a connection after a chosen
// number of its client's requests: a connection lost at a point of the test's choosing.
//
// It listens on a display number that no server uses, on the abstract unix socket Xlib tries
// first (no file to leave behind), and forwards each connection to the server's socket, the
// client's bytes request by request. It serves on a thread of its own while it exists.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace x11_tests {

class CuttingProxy {
 public:
  // In front of the server on `server_display` (":N", its socket in /tmp/.X11-unix). Throws
  // std::runtime_error if it cannot listen.
  explicit CuttingProxy(const std::string& server_display);
  ~CuttingProxy();
  CuttingProxy(const CuttingProxy&) = delete;
  CuttingProxy& operator=(const CuttingProxy&) = delete;

  // The display the client is to use (":M").
  const std::string& DisplayName() const { return display_name_; }
  // Connections accepted from now on are closed, both ways, as soon as their client's
  // `requests`-th request (after the connection setup) has gone to the server; 0: never.
  void CutAfter(std::size_t requests) { cut_after_ = requests; }
  // The major opcodes of the requests that the latest connection's client has sent so far.
  std::vector<std::uint8_t> Requests() const;

 private:
  struct Connection;
  void Serve();
  void Accept(std::vector<Connection>& connections);
  // Forwards what `connection` can; false once it is closed.
  bool ForwardFromClient(Connection& connection);
  void Record(std::uint8_t opcode);

  std::string display_name_;
  std::string server_socket_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};  // a pipe: the thread stops once it is readable
  std::atomic<std::size_t> cut_after_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> requests_;  // of the latest connection
  std::thread thread_;
};

}  // namespace x11_tests
