/*
 * Drives a Runtime from a recorded run. The constructor puts a pointer drain filter and an
 * early-update hook in place; during a step both look up the current frame through FrameAt, whose
 * cursor they share with FrameSeconds. Run asks for the length of the coming frame, steps it, and
 * repeats until the recorded end or a quit request.
 */
#include "engine/replay/InputReplayer.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/render/BackKey.h"

namespace engine {

std::optional<InputRecording> InputReplayer::Open(const std::filesystem::path& path, std::string_view build,
                                                  std::string* error) {
  std::optional<InputRecording> recording = InputRecording::Load(path, error);
  if (recording && recording->build != build) {
    if (error)
      *error = fmt::format("{} was recorded by build {}, this is build {}: replay it with that build", path.string(),
                           recording->build, build);
    return std::nullopt;
  }
  return recording;
}

RuntimeOptions InputReplayer::ReplayOptions(const InputRecording& recording, RuntimeOptions base) {
  base.clock = ClockMode::Virtual;
  base.seed = recording.seed;
  // A recording with per-frame lengths leaves the base value alone; its lengths reach the runtime
  // through Step instead.
  if (recording.frameSeconds > 0) base.virtualFrameSeconds = recording.frameSeconds;
  return base;
}

InputReplayer::InputReplayer(Runtime& runtime, InputRecording recording)
    : _runtime(runtime), _recording(std::move(recording)) {
  // Live input (a window's mouse) is dropped: only the recording moves the game.
  PointerInput::SetDrainFilter([this](std::vector<PointerSample>) {
    const RecordedFrame* frame = FrameAt(Time::FrameCount());
    std::vector<PointerSample> samples = frame ? frame->pointer : std::vector<PointerSample>{};
    // The file stores no sample times, so each sample is stamped with the replay's own clock.
    for (PointerSample& sample : samples) sample.time = Time::RealtimeSinceStartup();
    return samples;
  });
  _backKeyHook = runtime.AddFrameHook(FramePhase::EarlyUpdate, [this] {
    if (const RecordedFrame* frame = FrameAt(Time::FrameCount()))
      for (int i = 0; i < frame->backPresses; ++i) BackKey::Press();
  });
}

// Both callbacks capture this, so they must go before the object does, and the runtime has to
// outlive the replayer.
InputReplayer::~InputReplayer() {
  PointerInput::SetDrainFilter(nullptr);
  _runtime.RemoveFrameHook(FramePhase::EarlyUpdate, _backKeyHook);
}

// The cursor moves forward only, so frame numbers must not decrease between calls. A match does
// not consume the entry, which lets the filter, the hook and FrameSeconds all ask for the same
// frame.
const RecordedFrame* InputReplayer::FrameAt(long long frame) {
  while (_next < _recording.frames.size() && _recording.frames[_next].frame < frame) ++_next;
  if (_next < _recording.frames.size() && _recording.frames[_next].frame == frame) return &_recording.frames[_next];
  return nullptr;
}

double InputReplayer::FrameSeconds(long long frame) {
  if (_recording.frameSeconds > 0) return _recording.frameSeconds;
  const RecordedFrame* recorded = FrameAt(frame);
  return recorded ? recorded->seconds : 1.0 / 60.0;
}

bool InputReplayer::IsFinished() const { return _runtime.GetClock().frameCount >= _recording.endFrame; }

void InputReplayer::Run() {
  while (!IsFinished() && !_runtime.IsQuitRequested()) _runtime.Step(FrameSeconds(_runtime.GetClock().frameCount + 1));
  _runtime.RunQuitPath();
}

}  // namespace engine
