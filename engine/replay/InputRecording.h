#pragma once
// engine/replay/InputRecording.h — a recorded run, as a bug report attaches it.
//
// A JSON-lines file: a header line (format, build version, seed, clock, first scene), then one
// line per frame that had input ({"frame", "pointer": [[id, phase, x, y], ...], "back": n}; on
// the real clock every frame has a line with its length "seconds"), then {"end": frame}.
//
// Design decisions:
// - Input is recorded where the UI takes it (the pointer batch of each frame, the back key), so
//   whatever produced it (a mouse, a touch screen, the autoplayer) replays the same way.
// - A replay needs the same build: game logic of another version may read the same input
//   differently, so such a recording is refused rather than replayed into a wrong state.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PointerInput.h"

namespace engine {

struct RecordedFrame {
  long long frame = 0;                   // Time::FrameCount() of the frame
  double seconds = 0;                    // the frame's real length (real-clock recordings only)
  std::vector<PointerSample> pointer{};  // the batch the UI drained that frame
  int backPresses = 0;
};

struct InputRecording {
  static constexpr int FormatVersion = 1;

  std::string build;                    // the version of the build that recorded it
  std::uint32_t seed = 0;               // the run's random seed
  double frameSeconds = 0;              // > 0: every frame this long (fixed-step clock); 0: per frame
  std::string scene;                    // the first scene
  long long endFrame = 0;               // the last frame of the run
  std::vector<RecordedFrame> frames{};  // in frame order

  bool Save(const std::filesystem::path& path, std::string* error) const;
  // A missing, unreadable or malformed file gives nullopt and the reason (with the line number).
  static std::optional<InputRecording> Load(const std::filesystem::path& path, std::string* error);
};

}  // namespace engine
