// A Unix socket that takes every connection and never says a word: an X server or a print
// server that does not answer, for tests and benchmarks of what the program does then.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

// Listens until it goes; every connection is held open, unanswered.
class SilentServer {
 public:
  // At a path in the file system, or (abstract) in the abstract namespace, as X servers listen.
  explicit SilentServer(const std::filesystem::path& path, bool abstract = false) : path_(path) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path + (abstract ? 1 : 0), sizeof address.sun_path - 1, "%s", path.c_str());
    const auto size = static_cast<socklen_t>(abstract ? offsetof(sockaddr_un, sun_path) + 1 + path.string().size()
                                                      : sizeof address);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 8) != 0)
      throw std::runtime_error("cannot listen at " + path.string());
    thread_ = std::thread([this] {
      for (;;) {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0 || stopping_) return;
        connections_.push_back(connection);  // held open, unanswered
        ++accepted_;
      }
    });
  }
  ~SilentServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
    for (int c : connections_) close(c);
  }
  int Accepted() const { return accepted_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int listener_ = -1;
  std::thread thread_;
  std::vector<int> connections_;
  std::atomic<int> accepted_{0};
  std::atomic<bool> stopping_{false};
};

