#pragma once
// engine/replay/InputReplayer.h — plays a recording back on the fixed-step clock.
//
// The Runtime for a replay is made with ReplayOptions() (virtual clock, the recording's seed and
// frame length); the replayer then hands the UI each frame's recorded pointer batch instead of
// live input, presses the back key where the recording did, and Run() steps every frame up to
// the recorded end, then runs the quit path. Headless or windowed: a window only shows it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/replay/InputRecording.h"

namespace engine {

class InputReplayer {
 public:
  // Loads a recording for this build; another build's recording is refused with the reason.
  static std::optional<InputRecording> Open(const std::filesystem::path& path, std::string_view build,
                                            std::string* error);
  static RuntimeOptions ReplayOptions(const InputRecording& recording, RuntimeOptions base = {});

  InputReplayer(Runtime& runtime, InputRecording recording);
  ~InputReplayer();
  InputReplayer(const InputReplayer&) = delete;
  InputReplayer& operator=(const InputReplayer&) = delete;

  void Run();  // every recorded frame, then the quit path
  bool IsFinished() const;

 private:
  const RecordedFrame* FrameAt(long long frame);
  double FrameSeconds(long long frame);

  Runtime& _runtime;
  InputRecording _recording;
  std::size_t _next = 0;  // the first recorded frame not yet reached
  HandlerId _backKeyHook = 0;
};

}  // namespace engine
