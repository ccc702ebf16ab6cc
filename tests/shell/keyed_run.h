// A run of the program from the pictures folder with a key script, printing into a file of a
// folder of its own, so that no key ever reaches a real printer.
#pragma once

#include <string>
#include <vector>

#include "support/harness.h"

inline RunResult RunKeys(const std::string& keys, const std::vector<std::string>& args = {},
                         const std::vector<std::string>& env = {}) {
  std::vector<std::string> all = args;
  all.push_back("--printer");
  all.push_back((ScratchFolder("printer") / "prn.txt").string());
  return RunHeadless(keys, PicturesFolder(), all, env);
}
