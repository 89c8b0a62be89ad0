/*
 * Turns the command-line options into one run: Prepare opens a replay file if one is named,
 * RuntimeOptions derives the settings for building the runtime, and Run drives that runtime to its
 * end. An opened recording takes over at each step, replacing the scene, the runtime options and
 * the live loop. Run reads the clock mode back from the runtime it is given, not from the
 * command-line options.
 */
#include "app/FrameLoop.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/InputReplayer.h"
#include "game/autoplay/Autoplayer.h"

namespace app {

std::optional<FrameLoop> FrameLoop::Prepare(const Options& options, std::string* error) {
  FrameLoop loop(options);
  if (!options.replayPath.empty()) {
    loop._replay = engine::InputReplayer::Open(options.replayPath, BW_VERSION, error);
    if (!loop._replay) return std::nullopt;
    loop._scene = loop._replay->scene;
  }
  return loop;
}

engine::RuntimeOptions FrameLoop::RuntimeOptions() const {
  engine::RuntimeOptions runtime;
  runtime.headless = _options.headless;
  // Returns before the command line's clock and seed are applied, so next to a recording only the
  // headless flag is passed on.
  if (_replay) return engine::InputReplayer::ReplayOptions(*_replay, runtime);
  if (_options.virtualTime) runtime.clock = engine::ClockMode::Virtual;
  runtime.seed = _options.seed;
  return runtime;
}

bool FrameLoop::Run(engine::Runtime& runtime) {
  // On the fixed-step clock the backend's answers must arrive in a frame that does not depend on
  // the machine's speed, or a replay could not repeat the run.
  engine::net::HttpClient::Shared().SetSettleEachFrame(runtime.Options().clock == engine::ClockMode::Virtual);
  // A replay returns from this branch, so recording, autoplay, frame stats and the quit timer
  // below apply to live runs only.
  if (_replay) {
    engine::log::Info(
        fmt::format("Replaying {} ({} frames, seed {})", _options.replayPath, _replay->endFrame, _replay->seed));
    engine::InputReplayer replayer(runtime, *_replay);
    replayer.Run();
    return true;
  }
  std::unique_ptr<engine::InputRecorder> recorder;
  if (!_options.recordPath.empty()) {
    // A real-clock run has no fixed frame length and stores 0.
    const bool fixedStep = runtime.Options().clock == engine::ClockMode::Virtual;
    recorder = std::make_unique<engine::InputRecorder>(
        runtime, engine::InputRecording{.build = BW_VERSION,
                                        .seed = engine::Random::Current().Seed(),
                                        .frameSeconds = fixedStep ? runtime.Options().virtualFrameSeconds : 0,
                                        .scene = _scene});
  }
  engine::log::Info(fmt::format("Random seed {}", engine::Random::Current().Seed()));
  if (_options.autoplay) {
    engine::GameObject& player = runtime.CreateObject("Autoplayer");
    // Keeps the autoplayer alive when the scene changes.
    runtime.DontDestroyOnLoad(player);
    player.AddComponent<Game::Scripts::Autoplayer>();
  }
  std::unique_ptr<FrameStats> stats;
  if (_options.frameStats) stats = std::make_unique<FrameStats>(runtime);
  runtime.Run(_options.quitAfterSeconds);
  // Printed before the recording is written, so a failed write still leaves the report.
  if (stats) std::puts(stats->Report().c_str());
  if (!recorder) return true;
  std::string error;
  if (!recorder->Finish(_options.recordPath, &error)) {
    engine::log::Error(error);
    return false;
  }
  engine::log::Info(fmt::format("Recorded the run's input to {}", _options.recordPath));
  return true;
}

}  // namespace app
