#pragma once
// app/CommandLine.h — the executable's flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;              // --headless: no window, no GL
  std::string dataDir;                // --data-dir DIR (empty: the XDG data directory)
  double quitAfterSeconds = 0;        // --quit-after SECONDS (0: run until closed)
  bool debugLog = false;              // --debug-log: TavLog output on
  bool printSave = false;             // --print-save: dump the settings store as JSON and exit
  std::string screenshotPath;         // --screenshot PATH: write the last frame as PNG at quit
  bool console = false;               // --console: the debug console is open from the start
  std::string backendUrl;             // --backend-url URL (must end with "/tracker")
  std::string assetsDir;              // --assets DIR (default: the install's, else the source tree's)
  std::string scene = "Scenes/Main";  // --scene RESOURCE: the first scene
  bool virtualTime = false;           // --virtual-time: fixed-step clock, frames back to back (headless)
  std::optional<std::uint32_t> seed;  // --seed N: every random choice of the run
  std::string recordPath;             // --record FILE: write the run's input to FILE
  std::string replayPath;             // --replay FILE: play FILE's input back
  bool autoplay = false;              // --autoplay: the built-in player plays
  bool frameStats = false;            // --frame-stats: print how long the frames took, at the end
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: print it with the usage and exit 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
