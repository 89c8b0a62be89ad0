// Start-up: the time from launching the executable (headless, no backend reachable) until it logs
// "Game is ready", on a first launch with nothing stored and on a later launch that reads the
// stored copy of the remote settings. Each run reports "Game is ready after N ms" (the mean). The
// ready line is a debug line, so the game runs with --debug-log.
#include <signal.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/DevServerProcess.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

constexpr const char* ReadyLine = "[GameController] : Game is ready";
constexpr const char* Unreachable = "http://127.0.0.1:9/tracker";
constexpr double NeverReadySeconds = 30;

class DataDir {
 public:
  DataDir() {
    std::string pattern = (fs::temp_directory_path() / "bw-ready-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~DataDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  std::string Path() const { return _path.string(); }

 private:
  fs::path _path;
};

// Seconds until the ready line; the game is then ended through its quit path. Negative when it
// never got ready.
double SecondsUntilReady(const std::string& dataDir, const std::string& trackerUrl, const char* alsoWaitFor = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  ChildProcess game(BOXWIND_PATH, {"--headless", "--debug-log", "--data-dir", dataDir, "--backend-url", trackerUrl});
  const bool ready = game.WaitForOutput(ReadyLine, NeverReadySeconds);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (alsoWaitFor != nullptr) game.WaitForOutput(alsoWaitFor, NeverReadySeconds);
  game.Signal(SIGTERM);
  game.Wait(NeverReadySeconds);
  return ready ? seconds : -1;
}

void Report(benchmark::State& state, double totalSeconds) {
  const double meanMs = state.iterations() > 0 ? totalSeconds * 1000.0 / static_cast<double>(state.iterations()) : 0;
  state.SetLabel(fmt::format("Game is ready after {0:.0f} ms", meanMs));
}

void FirstLaunch(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    DataDir dir;
    const double seconds = SecondsUntilReady(dir.Path(), Unreachable);
    if (seconds < 0) state.SkipWithError("the game never got ready");
    state.SetIterationTime(seconds);
    total += seconds;
  }
  Report(state, total);
}

void WithStoredCopy(benchmark::State& state) {
  DataDir dir;
  {
    // One launch against the development backend leaves the copy of its settings behind.
    testing_support::DevServerProcess server;
    if (!server.IsListening() ||
        SecondsUntilReady(dir.Path(), server.Url("/tracker"), "Initialization to GM server completed!") < 0) {
      state.SkipWithError("no stored copy: the development backend could not be reached");
      return;
    }
  }
  double total = 0;
  for (auto _ : state) {
    const double seconds = SecondsUntilReady(dir.Path(), Unreachable);
    if (seconds < 0) state.SkipWithError("the game never got ready");
    state.SetIterationTime(seconds);
    total += seconds;
  }
  Report(state, total);
}

BENCHMARK(FirstLaunch)->Name("GameReady/NothingStored")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WithStoredCopy)->Name("GameReady/StoredCopy")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
