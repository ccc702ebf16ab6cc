// A print server that halts in the middle of its answers: a relay in front of a Unix socket
// server (a scheduler of the test's own) that hands on all the client sends at once, and each
// piece the server sends in two halves, a while apart, as a busy or distant server's answers
// come.
#pragma once

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "support/unix_socket.h"

class HaltingRelay {
 public:
  // Listens at listenAt until it goes; each connection is relayed to the server at serverAt.
  HaltingRelay(const std::filesystem::path& listenAt, const std::filesystem::path& serverAt, int haltMs);
  ~HaltingRelay();
  HaltingRelay(const HaltingRelay&) = delete;
  HaltingRelay& operator=(const HaltingRelay&) = delete;

 private:
  void Accept();
  void Relay(int client, int server);

  sockaddr_un server_;  // where the server listens
  int haltMs_;
  int listener_ = -1;
  std::thread acceptor_;
  std::mutex mutex_;  // guards the two below
  std::vector<int> sockets_;
  std::vector<std::thread> relays_;
};
