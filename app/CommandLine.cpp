/*
 * Builds an Options value from the argument list in one pass from left to right. Each argument is
 * looked up among the plain switches, then among the flags that take the next argument as their
 * value; both tables write straight into the result being built. The first error ends the pass,
 * and rules between flags are checked only after a complete pass. Nothing is printed here: errors
 * go back to the caller as text, beside whatever options were filled before them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "backend/core/TavGmBackendSettings.h"

namespace app {
namespace {

// Leaves out untouched unless the whole text is a number that fits 32 bits. The unsigned
// from_chars takes no sign and no leading space, so "-1", "+1" and " 1" fail; "4294967296" fails
// as out of range.
bool ParseSeed(const std::string& text, std::optional<std::uint32_t>& out) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "12x" parses as 12 without an error but stops at the x; only the end check refuses it.
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

// Flags that only make sense together, or not together.
std::string CheckCombinations(const Options& o) {
  // The rules are tried in this order and only the first one broken is reported.
  if (o.virtualTime && !o.headless) return "--virtual-time needs --headless";
  if (!o.replayPath.empty() && !o.recordPath.empty()) return "--record and --replay cannot be combined";
  // Tests whether a seed was given, not its value, so --seed 0 conflicts with a replay too.
  if (!o.replayPath.empty() && o.seed) return "--replay uses the recording's seed; drop --seed";
  if (!o.replayPath.empty() && o.autoplay) return "--replay plays the recorded input; drop --autoplay";
  return {};
}

// Accepts fractions and exponents: "1.5" is 1.5 and "1e3" is 1000. Unlike ParseSeed it writes out
// before the range checks, so "-1" is refused but stays in out; go by the return value.
bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars also reads "inf" and "nan" as numbers, which is why finiteness is tested.
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

}  // namespace

// The defaults, the seed range and the exit codes are repeated here by hand; a change to Options
// or ExitCode needs the same change in this text.
std::string Usage() {
  return "usage: boxwind [options]\n"
         "  --headless             run without a window (no rendering)\n"
         "  --data-dir DIR         where the save, the log and the device id live\n"
         "                         (default: $XDG_DATA_HOME/boxwind)\n"
         "  --quit-after SECONDS   quit through the normal quit path after that many real seconds\n"
         "  --debug-log            switch the service layer's debug logging on\n"
         "  --print-save           print every saved entry as one JSON object and exit\n"
         "  --screenshot PATH      write the last frame as a PNG when the game quits\n"
         "  --console              open the debug console at start (F1, ` or a three-finger tap toggle it)\n"
         "  --backend-url URL      the game backend, ending with /tracker (http only to loopback)\n"
         "  --assets DIR           the assets directory (default: share/boxwind/assets of the\n"
         "                         install the executable runs from, else the source tree's)\n"
         "  --scene RESOURCE       the first scene (default: Scenes/Main)\n"
         "  --virtual-time         with --headless: run on the fixed-step clock, frames back to back\n"
         "                         (--quit-after then counts game seconds)\n"
         "  --seed N               fix every random choice of the run (0 to 4294967295)\n"
         "  --record FILE          write every input event, the seed and the build to FILE\n"
         "  --replay FILE          play a recording back on the fixed-step clock\n"
         "  --autoplay             the built-in player plays, through the same input as a person\n"
         "  --frame-stats          print the median, 99th percentile and worst frame time at the end\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "exit codes: 0 done, 1 the first scene did not load, 2 bad flags, 3 the save cannot be used\n"
         "signals: SIGINT/SIGTERM quit; SIGUSR1 pauses (the application goes to the background, focus\n"
         "         is lost), SIGUSR2 resumes (focus comes back)\n";
}

// The program's own name must not be in args, since the first entry is already read as a flag. A
// repeated flag is no error: the last value wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // These pointers, like the references captured below, lead into the local result, so it must
  // stay in place until the pass is over.
  const std::map<std::string, bool*> switches = {{"--headless", &o.headless},        {"--debug-log", &o.debugLog},
                                                 {"--print-save", &o.printSave},     {"--help", &o.help},
                                                 {"--console", &o.console},          {"--version", &o.version},
                                                 {"--virtual-time", &o.virtualTime}, {"--autoplay", &o.autoplay},
                                                 {"--frame-stats", &o.frameStats}};
  // Each handler stores its value and returns an empty string, or returns the message to show.
  const std::map<std::string, std::function<std::string(const std::string&)>> valued = {
      {"--data-dir",
       [&](const std::string& v) {
         o.dataDir = v;
         return std::string();
       }},
      {"--assets",
       [&](const std::string& v) {
         o.assetsDir = v;
         return std::string();
       }},
      {"--scene",
       [&](const std::string& v) {
         o.scene = v;
         return std::string();
       }},
      {"--screenshot",
       [&](const std::string& v) {
         o.screenshotPath = v;
         return std::string();
       }},
      {"--record",
       [&](const std::string& v) {
         o.recordPath = v;
         return std::string();
       }},
      {"--replay",
       [&](const std::string& v) {
         o.replayPath = v;
         return std::string();
       }},
      {"--seed",
       [&](const std::string& v) {
         return ParseSeed(v, o.seed) ? std::string()
                                     : fmt::format("--seed: \"{}\" is not a number from 0 to 4294967295", v);
       }},
      {"--quit-after",
       [&](const std::string& v) {
         return ParseSeconds(v, o.quitAfterSeconds) ? std::string()
                                                    : fmt::format("--quit-after: \"{}\" is not a number of seconds", v);
       }},
      {"--backend-url",
       [&](const std::string& v) {
         // The requests carry the game's secret key: plain http only to a backend on this machine.
         if (!TarvoGM::TavGmBackendSettings::IsValidTrackerUrl(v))
           return fmt::format(
               "--backend-url: \"{}\" must be an https URL ending with /tracker (plain http only to a loopback host)",
               v);
         // Reached only with an accepted URL; otherwise backendUrl stays empty and
         // Application::Start sets no override.
         o.backendUrl = v;
         return std::string();
       }},
  };
  // With "--seed 7 --console", index 0 finds the flag, its handler's argument moves the index to
  // 1, and the loop goes on at 2.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A switch consumes no value: in "--headless true" the word true is looked up next and refused
    // as unknown.
    if (auto s = switches.find(arg); s != switches.end()) {
      *s->second = true;
      continue;
    }
    auto v = valued.find(arg);
    if (v == valued.end()) {
      result.error = fmt::format("unknown option \"{}\"", arg);
      return result;
    }
    // A value that looks like a flag is a forgotten value: "--data-dir --headless" must not make
    // a directory named "--headless".
    if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
      // An empty value is refused too, so an empty string in Options can stand for a flag not
      // given. A single dash passes: "-1" after --quit-after gets as far as ParseSeconds.
      result.error = fmt::format("{} needs a value", arg);
      return result;
    }
    // The increment stays in range because of the check above, and it keeps the value from being
    // read as a flag.
    result.error = v->second(args[++i]);
    if (!result.error.empty()) return result;
  }
  // Done last so that flags may come in any order, such as --virtual-time before --headless.
  result.error = CheckCombinations(o);
  return result;
}

}  // namespace app
