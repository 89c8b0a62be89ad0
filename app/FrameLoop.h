#pragma once
// app/FrameLoop.h — how this run's frames go: live, recorded to a file, or replayed from one.
//
//   live         real clock, paced frames (or --virtual-time: the fixed-step clock, frames back
//                to back, for headless tests and soaks)
//   --record F   as live, and every input event with its frame, the seed and the build go to F
//   --replay F   the recording's seed and clock, its input instead of live input, up to its end
// A replay of another build's recording is refused before anything starts.
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Runtime.h"
#include "engine/replay/InputRecording.h"

namespace app {

class FrameLoop {
 public:
  // nullopt with the reason when the replay file cannot be used.
  static std::optional<FrameLoop> Prepare(const Options& options, std::string* error);

  engine::RuntimeOptions RuntimeOptions() const;
  const std::string& Scene() const { return _scene; }
  // Runs the frames and the quit path; false (logged) when the recording could not be written.
  bool Run(engine::Runtime& runtime);

 private:
  explicit FrameLoop(const Options& options) : _options(options), _scene(options.scene) {}

  Options _options;
  std::string _scene;
  std::optional<engine::InputRecording> _replay;
};

}  // namespace app
