/*
 * Passes bytes between clients of one Unix socket and a server at another, and halts in the middle
 * of each piece the server sends. One thread accepts connections, and each connection gets a
 * thread of its own. The lists of sockets and threads are shared under a mutex, and the sockets of
 * a running relay are closed only by the destructor, after its thread has ended.
 */
#include "printing/halting_relay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

// All of it, or false once the other side has gone.
bool SendAll(int socket, const char* bytes, ssize_t count) {
  // send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
  // turns a vanished peer into an error instead of a SIGPIPE that would end the test process.
  while (count > 0) {
    const ssize_t sent = send(socket, bytes, static_cast<size_t>(count), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    count -= sent;
  }
  return true;
}

}  // namespace

HaltingRelay::HaltingRelay(const std::filesystem::path& listenAt, const std::filesystem::path& serverAt, int haltMs)
    : server_(UnixSocketAddress(serverAt)), haltMs_(haltMs) {
  const sockaddr_un address = UnixSocketAddress(listenAt);
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0)
    throw std::runtime_error("cannot listen at " + listenAt.string());
  // Started last, when the socket is already listening, so a failure above leaves no thread to
  // join.
  acceptor_ = std::thread([this] { Accept(); });
}

HaltingRelay::~HaltingRelay() {
  // On Linux this wakes the blocked accept4. Once the acceptor is joined, no relay can be added to
  // the lists. Closing waits until the relays are joined, so that no descriptor number is reused
  // under them; a relay in its halt finishes that first.
  shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  close(listener_);
  std::lock_guard<std::mutex> lock(mutex_);
  for (int s : sockets_) shutdown(s, SHUT_RDWR);  // each relay sees its end
  for (std::thread& relay : relays_) relay.join();
  for (int s : sockets_) close(s);
}

void HaltingRelay::Accept() {
  for (;;) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // shut down
    }
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&server_), sizeof server_) != 0) {
      std::fprintf(stderr, "halting relay: cannot reach %s\n", server_.sun_path);
      if (server >= 0) close(server);
      close(client);
      continue;
    }
    // Held until the thread is listed too, so the sockets and their relay are recorded together.
    std::lock_guard<std::mutex> lock(mutex_);
    sockets_.push_back(client);
    sockets_.push_back(server);
    relays_.emplace_back([this, client, server] { Relay(client, server); });
  }
}

void HaltingRelay::Relay(int client, int server) {
  pollfd sides[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
  // Each thread has its own buffer, kept off its stack.
  static thread_local char bytes[65536];
  for (;;) {
    if (poll(sides, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Hang-ups and errors count as well as data: read then returns 0 or fails, and the relay ends.
    if (sides[0].revents != 0) {
      const ssize_t count = read(client, bytes, sizeof bytes);
      if (count <= 0 || !SendAll(server, bytes, count)) break;
    }
    if (sides[1].revents != 0) {
      const ssize_t count = read(server, bytes, sizeof bytes);
      if (count <= 0) break;
      // Rounded up, so the first part is never empty: 5 bytes go as 3 and 2, a single byte as 1
      // and 0.
      const ssize_t half = (count + 1) / 2;
      if (!SendAll(client, bytes, half)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(haltMs_));
      if (!SendAll(client, bytes + half, count - half)) break;
    }
  }
  // Either side gone: the other is told, as a relay that closes would tell it.
  shutdown(client, SHUT_RDWR);
  shutdown(server, SHUT_RDWR);
}
