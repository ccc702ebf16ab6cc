// A CUPS scheduler of a test's own: Debian's cupsd in the foreground, with its configuration,
// spool, state, cache and logs in a fresh folder, listening only on a domain socket there, and
// keeping every job's document in the spool. Started and stopped by the test itself.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/process.h"

class PrivateScheduler {
 public:
  // Starts cupsd and waits (at most ten seconds) until it answers on its socket; on failure
  // error says why and the scheduler is not running. extraConfig is added to cupsd.conf
  // ("LimitRequestBody 1200", say).
  bool Start(std::string& error, const std::string& extraConfig = "");
  // Stops cupsd (at most ten seconds for a clean stop) and removes its folder.
  ~PrivateScheduler();

  // Where it listens.
  std::filesystem::path SocketPath() const { return root_ / "cups.sock"; }
  // The environment that points libcups and the CUPS tools at this scheduler only.
  std::vector<std::string> Environment() const;
  // Runs a CUPS tool (lpadmin, cupsdisable, ...) against this scheduler.
  RunResult Tool(const std::vector<std::string>& argv) const;
  // The spooled document of a job: d00001-001 is job 1's.
  std::filesystem::path SpoolFile(int job) const;
  std::string ErrorLog() const;

 private:
  std::filesystem::path root_;
  std::unique_ptr<RunningProgram> cupsd_;
};
