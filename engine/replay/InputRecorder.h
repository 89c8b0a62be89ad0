#pragma once
// engine/replay/InputRecorder.h — records a run's input while it plays.
//
// Made once the Runtime exists and before the first frame; Finish() at the end of the run writes
// the file. While it lives it sees every pointer batch the UI drains and every back-key press.
#include <filesystem>
#include <string>

#include "engine/core/Event.h"
#include "engine/replay/InputRecording.h"

namespace engine {

class Runtime;

class InputRecorder {
 public:
  // header: build, seed, frameSeconds and scene of the run; its frames are filled in here.
  InputRecorder(Runtime& runtime, InputRecording header);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  const InputRecording& Recording() const { return _recording; }
  // Ends the recording at the current frame and writes it.
  bool Finish(const std::filesystem::path& path, std::string* error);

 private:
  RecordedFrame& CurrentFrame();

  Runtime& _runtime;
  InputRecording _recording;
  Connection _backKey;
  HandlerId _frameHook = 0;
};

}  // namespace engine
