/*
 * Collects pointer samples, back presses and, on the real clock, step lengths into one entry per
 * frame number. The callbacks all go through CurrentFrame, and Finish stamps the end frame and
 * saves.
 */
#include "engine/replay/InputRecorder.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/BackKey.h"

namespace engine {

InputRecorder::InputRecorder(Runtime& runtime, InputRecording header)
    : _runtime(runtime), _recording(std::move(header)) {
  _recording.frames.clear();
  // Copies the samples and returns them unchanged, so the UI still gets its input; several drains
  // in one frame append in order.
  PointerInput::SetDrainFilter([this](std::vector<PointerSample> live) {
    if (!live.empty()) {
      std::vector<PointerSample>& frame = CurrentFrame().pointer;
      frame.insert(frame.end(), live.begin(), live.end());
    }
    return live;
  });
  _backKey = Connect(BackKey::Pressed(), [this] { ++CurrentFrame().backPresses; });
  // On the real clock each frame's length is part of the run: a replay steps the same lengths.
  if (_recording.frameSeconds <= 0) {
    _frameHook = runtime.AddFrameHook(FramePhase::EarlyUpdate,
                                      [this] { CurrentFrame().seconds = _runtime.GetClock().stepSeconds; });
  }
}

InputRecorder::~InputRecorder() {
  // The filter and the hook capture this, so both must go before the object does.
  PointerInput::SetDrainFilter(nullptr);
  if (_frameHook != 0) _runtime.RemoveFrameHook(FramePhase::EarlyUpdate, _frameHook);
}

RecordedFrame& InputRecorder::CurrentFrame() {
  const long long frame = Time::FrameCount();
  // Frames without anything to record get no entry on a fixed step.
  if (_recording.frames.empty() || _recording.frames.back().frame != frame)
    _recording.frames.push_back({frame, 0, {}, 0});
  return _recording.frames.back();
}

bool InputRecorder::Finish(const std::filesystem::path& path, std::string* error) {
  _recording.endFrame = Time::FrameCount();
  return _recording.Save(path, error);
}

}  // namespace engine
