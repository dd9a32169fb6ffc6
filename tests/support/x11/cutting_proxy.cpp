/*
 * Relays X11 connections between clients and a server on one thread, which polls a stop pipe, the
 * listener and both sockets of each connection. Server bytes pass through as they come; client
 * bytes are gathered until a whole setup or request is there, so that requests can be recorded,
 * counted and cut at exact boundaries. Only the serving thread touches the connections. The
 * request list is shared with the test's thread under a mutex, and the cut count is an atomic read
 * when a connection is accepted.
 */
#include "tests/support/x11/cutting_proxy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace x11_tests {
namespace {

constexpr int kFirstDisplay = 600;
constexpr int kLastDisplay = 699;

sockaddr_un SocketAddress(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte.
  std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
  return address;
}

// An abstract name is as long as the given length says, trailing zeros included, so the length
// must be exact. The 19 characters of "/tmp/.X11-unix/X600" give 2 for the family, 1 for the zero
// byte and 19, that is 22.
socklen_t AddressLength(const std::string& path, bool abstract) {
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
}

std::string SocketPath(int display) {
  return "/tmp/.X11-unix/X" + std::to_string(display);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; SIGPIPE would end the whole test
    // process.
    const ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::uint32_t Card16(const std::uint8_t* p, bool big_endian) {
  return big_endian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
}

std::uint32_t Card32(const std::uint8_t* p, bool big_endian) {
  return big_endian ? Card16(p, true) << 16 | Card16(p + 2, true)
                    : Card16(p + 2, false) << 16 | Card16(p, false);
}

// Rounds up to the protocol's 4-byte units: 5 gives 8, and 8 stays 8.
std::size_t Padded(std::size_t size) {
  return (size + 3) / 4 * 4;
}

}  // namespace

struct CuttingProxy::Connection {
  int client = -1;
  int server = -1;
  std::size_t cut_after = 0;
  std::size_t requests = 0;
  bool setup_sent = false;
  bool big_endian = false;
  std::vector<std::uint8_t> pending;  // the client's bytes not yet forwarded

  // The length of the unit at the start of `pending` (the setup, then a request); 0 while it
  // is not whole.
  std::size_t WholeUnit() const {
    if (!setup_sent) {
      // The setup's fixed part is 12 bytes and holds the lengths of the two padded fields after
      // it. Lengths of 18 and 16 make a unit of 12 + 20 + 16 = 48 bytes.
      if (pending.size() < 12) return 0;
      // The byte order is read from the setup itself here, as big_endian is set only once the
      // setup is whole.
      const bool big = pending[0] == 'B';
      const std::size_t size =
          12 + Padded(Card16(&pending[6], big)) + Padded(Card16(&pending[8], big));
      return pending.size() >= size ? size : 0;
    }
    if (pending.size() < 4) return 0;
    // The length counts 4-byte units and includes the header, so 2 means 8 bytes.
    std::size_t units = Card16(&pending[2], big_endian);
    if (units == 0) {  // BIG-REQUESTS: the length follows, in 32 bits
      if (pending.size() < 8) return 0;
      units = Card32(&pending[4], big_endian);
    }
    return pending.size() >= units * 4 ? units * 4 : 0;
  }

  void Close() {
    close(client);
    close(server);
    client = server = -1;
  }
};

// stoi stops at the first character that is no digit, so ":7.0" leads to display 7 as ":7" does.
CuttingProxy::CuttingProxy(const std::string& server_display)
    : server_socket_(SocketPath(std::stoi(server_display.substr(1)))) {
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("proxy: no socket");
  for (int display = kFirstDisplay; display <= kLastDisplay && display_name_.empty(); ++display) {
    const std::string path = SocketPath(display);
    // A server may hold a display through its socket file or lock alone, so a free abstract name
    // is not enough.
    if (std::filesystem::exists(path) ||
        std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock")) {
      continue;
    }
    const sockaddr_un address = SocketAddress(path, true);
    // A failed bind leaves the socket unbound, so the same one can try the next number.
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), AddressLength(path, true)) ==
        0) {
      display_name_ = ':' + std::to_string(display);
    }
  }
  if (display_name_.empty() || listen(listener_, 4) != 0 || pipe2(stop_, O_CLOEXEC) != 0) {
    close(listener_);
    throw std::runtime_error("proxy: cannot listen on a display of its own");
  }
  // Started last, since the thread uses the listener, the pipe and the server's path from its
  // first round.
  thread_ = std::thread([this] { Serve(); });
}

CuttingProxy::~CuttingProxy() {
  // Serve polls without a timeout, so only a readable pipe makes it leave. The descriptors are
  // closed after the join, while nothing polls them any more.
  const char stop = 0;
  (void)!write(stop_[1], &stop, 1);
  thread_.join();
  close(stop_[0]);
  close(stop_[1]);
  close(listener_);
}

std::vector<std::uint8_t> CuttingProxy::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void CuttingProxy::Record(std::uint8_t opcode) {
  const std::lock_guard lock(mutex_);
  requests_.push_back(opcode);
}

void CuttingProxy::Serve() {
  std::vector<Connection> connections;
  for (;;) {
    std::vector<pollfd> fds{{.fd = stop_[0], .events = POLLIN, .revents = 0},
                            {.fd = listener_, .events = POLLIN, .revents = 0}};
    for (const Connection& connection : connections) {
      fds.push_back({.fd = connection.client, .events = POLLIN, .revents = 0});
      fds.push_back({.fd = connection.server, .events = POLLIN, .revents = 0});
    }
    // After a signal all revents are still 0, so the round does nothing and the loop polls again.
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) break;
    // Counted before Accept adds a connection, which has no entry in fds yet. References into the
    // vector are taken after Accept too, because growing it moves the elements.
    const std::size_t polled = connections.size();
    if (fds[1].revents != 0) Accept(connections);
    for (std::size_t i = 0; i < polled; ++i) {
      Connection& connection = connections[i];
      const short from_client = fds[2 + 2 * i].revents;
      const short from_server = fds[3 + 2 * i].revents;
      if (from_server != 0) {
        std::array<std::uint8_t, 65536> buffer;
        const ssize_t count = read(connection.server, buffer.data(), buffer.size());
        if (count <= 0 ||
            !WriteAll(connection.client, buffer.data(), static_cast<std::size_t>(count))) {
          connection.Close();
          // Both descriptors are now -1, so the client's side must not be read in this round.
          continue;
        }
      }
      if (from_client != 0 && !ForwardFromClient(connection)) connection.Close();
    }
    std::erase_if(connections, [](const Connection& connection) { return connection.client < 0; });
  }
  for (Connection& connection : connections) connection.Close();
}

void CuttingProxy::Accept(std::vector<Connection>& connections) {
  const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = SocketAddress(server_socket_, false);
  if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&address),
                            AddressLength(server_socket_, false)) != 0) {
    close(client);
    if (server >= 0) close(server);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    requests_.clear();
  }
  Connection& connection = connections.emplace_back();
  connection.client = client;
  connection.server = server;
  // Copied for each connection, so a later CutAfter leaves open connections as they are.
  connection.cut_after = cut_after_;
}

bool CuttingProxy::ForwardFromClient(Connection& connection) {
  std::array<std::uint8_t, 65536> buffer;
  const ssize_t count = read(connection.client, buffer.data(), buffer.size());
  if (count <= 0) return false;
  std::vector<std::uint8_t>& pending = connection.pending;
  pending.insert(pending.end(), buffer.begin(), buffer.begin() + count);
  bool cut = false;
  for (std::size_t size; !cut && (size = connection.WholeUnit()) > 0;) {
    if (!connection.setup_sent) {
      connection.setup_sent = true;
      connection.big_endian = pending[0] == 'B';
    } else {
      // Recorded before it is sent, so a client that has the reply to a request finds that request
      // in Requests.
      Record(pending[0]);
      // With cut_after 3 the third request is still sent below, then the loop ends and Serve
      // closes both sockets; requests waiting behind it are dropped. The count is at least 1 here,
      // so 0 never matches.
      cut = ++connection.requests == connection.cut_after;
    }
    if (!WriteAll(connection.server, pending.data(), size)) return false;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
  }
  return !cut;
}

}  // namespace x11_tests
