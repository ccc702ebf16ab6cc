// The address of a Unix socket at a path in the file system, for the tests' servers, relays and
// probes.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

// Throws when the path is longer than a socket's address holds (107 characters on Linux),
// rather than name a socket somewhere else.
inline sockaddr_un UnixSocketAddress(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path.string());
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  return address;
}
