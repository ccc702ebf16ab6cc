// The run's settings, read once by main from the command line, the environment and the
// settings file, in that order of precedence, and handed down to each part that needs them.
#pragma once

#include <optional>
#include <string>

#include "platform/audio/speaker_wave.h"

struct Settings {
  // The player's settings (also in the settings file).
  bool childLock = false;
  int volume = platform::DefaultVolume;  // 0 (silent) to 100
  std::string printer;                   // "cups", "cups:QUEUE", a path, "none"; empty: the default
  int printDelaySeconds = 0;             // no form printed within this time of the last one
  bool windowed = false;                 // a window rather than full screen
  // From the environment only.
  int printerTimeoutMs = 30000;
  bool traceResources = false;
  bool traceFrames = false;
  // The headless harness, from the command line only.
  bool headless = false;
  std::string keys;
  std::string shotsDir;
  std::string tracePath;
};

// What the settings file is called: $XDG_CONFIG_HOME/abc-corner/abc-corner.conf, by default
// under ~/.config; empty when neither XDG_CONFIG_HOME nor HOME says where.
std::string SettingsFilePath();

// Reads every setting into settings. Returns nothing when the run should go on, or the exit
// status to end with at once: 0 after --help or --version, 2 after a setting that cannot be
// used (said in a line on standard error, naming the option, variable or file line).
std::optional<int> ReadSettings(int argc, char** argv, Settings& settings);
