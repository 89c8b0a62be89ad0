/*
 * Records a short run of a small game, replays the file into a fresh runtime and demands the same
 * journal, entry for entry. RecordRun pushes pointer samples and a back press at fixed frames
 * while a recorder is attached, then has it write the file. Replay opens that file, builds a
 * runtime from the options in the recording and lets the replayer drive the frames. Journal
 * entries carry the frame number and a random roll, so input that arrives a frame late shows up as
 * a difference. The other test alters the recorded lines and expects a refusal that gives the
 * reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/BackKey.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/InputReplayer.h"

namespace {

// A stand-in for a game: it takes the frame's pointer batch the way the UI does, and its state
// depends on the input, the frame it came in and the run's random numbers.
class TinyGame : public engine::Component {
 public:
  std::vector<std::string> journal;

 protected:
  void Awake() override {
    _back = engine::Connect(engine::BackKey::Pressed(), [this] { Note("back"); });
  }
  void Update() override {
    for (const engine::PointerSample& s : engine::PointerInput::Drain())
      Note(std::to_string(s.phase) + "@" + std::to_string(static_cast<int>(s.screenPos.x)) + "," +
           std::to_string(static_cast<int>(s.screenPos.y)));
  }

 private:
  // Each note draws a number from the "game" stream, so a roll depends on how many notes came
  // before it as well as on the seed. A lost or extra input can therefore change the later entries
  // too.
  void Note(const std::string& what) {
    journal.push_back(what + " frame " + std::to_string(engine::Time::FrameCount()) + " roll " +
                      std::to_string(engine::Random::Range("game", 1, 6)));
  }
  engine::Connection _back;
};

struct InputReplayTest : ::testing::Test {
  // Named after the test and the process: ctest runs the cases side by side.
  std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                                std::to_string(getpid()) + ".jsonl");
  ~InputReplayTest() override { std::filesystem::remove(file); }

  // Plays 40 frames with a finger and a back press arriving at chosen frames, recording it.
  std::vector<std::string> RecordRun(double frameSeconds, engine::ClockMode clock) {
    engine::RuntimeOptions options;
    // The clock is virtual even when the caller asks for a real one. The clock argument only picks
    // even or uneven frame lengths and what the recorder is told about them, so no run has to wait
    // in real time.
    options.clock = engine::ClockMode::Virtual;
    options.seed = 42;
    engine::Runtime runtime(options);
    auto& game = runtime.CreateObject("Game").AddComponent<TinyGame>();
    // The uneven run passes 0 for frameSeconds, as no single length fits frames that vary between
    // 0.010 and 0.016 seconds.
    engine::InputRecorder recorder(runtime, {.build = "1.2.3",
                                             .seed = 42,
                                             .frameSeconds = clock == engine::ClockMode::Virtual ? frameSeconds : 0,
                                             .scene = "Scenes/Test"});
    for (int frame = 1; frame <= 40; ++frame) {
      // Input is pushed before the step, so it is taken in the frame whose number equals the loop
      // counter.
      if (frame == 5) engine::PointerInput::Push({0, engine::PointerSample::Down, {100, 200}});
      if (frame == 9) engine::PointerInput::Push({0, engine::PointerSample::Move, {130, 180}});
      if (frame == 12) engine::PointerInput::Push({0, engine::PointerSample::Up, {131, 175}});
      if (frame == 20) engine::BackKey::Press();
      // A real clock's uneven frames, for the recording that keeps each frame's length.
      runtime.Step(clock == engine::ClockMode::Virtual ? frameSeconds : 0.01 + 0.001 * (frame % 7));
    }
    EXPECT_TRUE(recorder.Finish(file, nullptr));
    return game.journal;
  }

  std::vector<std::string> Replay(std::string* error = nullptr) {
    auto recording = engine::InputReplayer::Open(file, "1.2.3", error);
    // A refused file yields a one-entry journal, so callers can compare it like any other result.
    if (!recording) return {"refused"};
    engine::Runtime runtime(engine::InputReplayer::ReplayOptions(*recording));
    auto& game = runtime.CreateObject("Game").AddComponent<TinyGame>();
    engine::InputReplayer replayer(runtime, *recording);
    // Live input during a replay is ignored.
    engine::PointerInput::Push({0, engine::PointerSample::Down, {1, 1}});
    replayer.Run();
    // The replay has to run through all 40 recorded frames and not stop after the last input at
    // frame 20.
    EXPECT_EQ(engine::Time::FrameCount(), 40);
    return game.journal;
  }
};

TEST_F(InputReplayTest, AReplayRepeatsTheRunFrameForFrameOnEitherClock) {
  for (auto clock : {engine::ClockMode::Virtual, engine::ClockMode::Real}) {
    const std::vector<std::string> recorded = RecordRun(1.0 / 60.0, clock);
    // Three pointer samples and one back press make four notes. Asserting this first keeps two
    // empty journals from passing as a match.
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(Replay(), recorded);
  }
}

TEST_F(InputReplayTest, ARecordingOfAnotherBuildOrAMalformedOneIsRefusedWithTheReason) {
  RecordRun(1.0 / 60.0, engine::ClockMode::Virtual);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Closed before write opens the same path again and truncates it.
  in.close();
  auto write = [&](const std::vector<std::string>& content) {
    std::ofstream out(file, std::ios::trunc);
    for (const auto& line : content) out << line << '\n';
  };
  struct Case {
    const char* name;
    std::vector<std::string> content;
    const char* reason;
  };
  std::vector<std::string> otherBuild = lines, badPhase = lines, cut = lines;
  // The first line holds the build name, so only that is changed and the rest of the recording
  // stays intact.
  otherBuild[0].replace(otherBuild[0].find("1.2.3"), 5, "9.9.9");
  // Index 1 is the second line of the file, which is why the expected reason contains ":2: ".
  badPhase[1] = R"({"frame":5,"pointer":[[0,7,1,1]]})";
  // The last line marks a recording as complete, so without it the file looks like a run that was
  // broken off.
  cut.pop_back();
  const Case cases[] = {
      {"another build", otherBuild, "recorded by build 9.9.9, this is build 1.2.3"},
      {"bad phase", badPhase, ":2: "},
      {"cut short", cut, "no end line"},
      {"not a recording", {"hello"}, ":1: "},
  };
  for (const Case& c : cases) {
    write(c.content);
    std::string error;
    EXPECT_EQ(Replay(&error), std::vector<std::string>{"refused"}) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
