/*
 * Stores a recording as text with one JSON object per line: a header, the recorded frames in
 * order, and an end line. Save and Load mirror each other through FrameLine and ParseFrame, so a
 * change to one side's keys or array order needs the same change on the other. Load reports every
 * parsing problem as an exception, which it catches once and turns into the error text.
 */
#include "engine/replay/InputRecording.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr const char* FormatName = "boxwind-input";

// Leaves out empty parts: on a fixed step, frame 12 with one back press becomes
// {"back":1,"frame":12}.
nlohmann::json FrameLine(const RecordedFrame& frame, bool withSeconds) {
  nlohmann::json line = {{"frame", frame.frame}};
  if (withSeconds) line["seconds"] = frame.seconds;
  if (!frame.pointer.empty()) {
    nlohmann::json samples = nlohmann::json::array();
    // Each sample is a bare array of id, phase, x, y, which ParseFrame reads by position.
    for (const PointerSample& s : frame.pointer)
      samples.push_back({s.id, static_cast<int>(s.phase), s.screenPos.x, s.screenPos.y});
    line["pointer"] = std::move(samples);
  }
  if (frame.backPresses > 0) line["back"] = frame.backPresses;
  return line;
}

// Throws nlohmann::json exceptions on a wrong shape; Load turns them into the error text.
RecordedFrame ParseFrame(const nlohmann::json& line) {
  RecordedFrame frame;
  frame.frame = line.at("frame").get<long long>();
  frame.seconds = line.value("seconds", 0.0);
  frame.backPresses = line.value("back", 0);
  if (line.contains("pointer")) {
    for (const auto& s : line.at("pointer")) {
      const int phase = s.at(1).get<int>();
      // Checked before the cast, so no value outside the enum's range gets through.
      if (phase < PointerSample::Down || phase > PointerSample::Up) throw std::out_of_range("pointer phase");
      frame.pointer.push_back({s.at(0).get<int>(),
                               static_cast<PointerSample::Phase>(phase),
                               {s.at(2).get<float>(), s.at(3).get<float>()},
                               0});
    }
  }
  return frame;
}

}  // namespace

bool InputRecording::Save(const std::filesystem::path& path, std::string* error) const {
  std::ofstream out(path, std::ios::trunc);
  const nlohmann::json header = {{"format", FormatName}, {"formatVersion", FormatVersion}, {"build", build},
                                 {"seed", seed},         {"frameSeconds", frameSeconds},   {"scene", scene}};
  out << header.dump() << '\n';
  for (const RecordedFrame& frame : frames) out << FrameLine(frame, frameSeconds <= 0).dump() << '\n';
  out << nlohmann::json{{"end", endFrame}}.dump() << '\n';
  // Buffered data may fail only when written out, so flush before testing the stream.
  out.flush();
  if (!out) {
    if (error) *error = fmt::format("cannot write the recording {}", path.string());
    return false;
  }
  return true;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = fmt::format("cannot read the recording {}", path.string());
    return std::nullopt;
  }
  InputRecording recording;
  std::string text;
  int lineNumber = 0;
  bool ended = false;
  try {
    while (std::getline(in, text)) {
      ++lineNumber;
      const nlohmann::json line = nlohmann::json::parse(text);
      if (lineNumber == 1) {
        // Missing keys fall back to values that cannot match the format name, so they are rejected
        // too.
        if (line.value("format", "") != FormatName || line.value("formatVersion", 0) != FormatVersion)
          throw std::invalid_argument("not an input recording of this format");
        recording.build = line.at("build").get<std::string>();
        recording.seed = line.at("seed").get<std::uint32_t>();
        recording.frameSeconds = line.at("frameSeconds").get<double>();
        recording.scene = line.at("scene").get<std::string>();
      } else if (line.contains("end")) {
        recording.endFrame = line.at("end").get<long long>();
        ended = true;
        // Anything after the end line is ignored.
        break;
      } else {
        RecordedFrame frame = ParseFrame(line);
        // Frame numbers must strictly rise, so duplicates fail as well; gaps are fine.
        if (!recording.frames.empty() && frame.frame <= recording.frames.back().frame)
          throw std::invalid_argument("frames out of order");
        recording.frames.push_back(std::move(frame));
      }
    }
    // Without the end line, a file cut off between two lines would pass for a shorter run.
    if (!ended) throw std::invalid_argument("the recording has no end line (cut short?)");
    if (!recording.frames.empty() && recording.frames.back().frame > recording.endFrame)
      throw std::invalid_argument("a frame after the end line");
  } catch (const std::exception& e) {
    // Names the last line read, or 0 when the file is empty.
    if (error) *error = fmt::format("{}:{}: {}", path.string(), lineNumber, e.what());
    return std::nullopt;
  }
  return recording;
}

}  // namespace engine
