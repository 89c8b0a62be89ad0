#pragma once
// app/Application.h — start-up and shut-down of the game process.
//
// Order: data directory and log file, settings store, runtime, engine services, window and debug
// console, first scene,
// frame loop; on quit (window closed, --quit-after, SIGINT/SIGTERM): the quit path of every
// component, a last save of the settings store, teardown.
#include <memory>
#include <optional>

#include "app/CommandLine.h"

namespace engine {
class DebugOverlay;
class Presentation;
class Runtime;
struct RuntimeOptions;
}  // namespace engine

namespace app {

class FrameLoop;

// The process's exit status, as the usage text lists it.
enum class ExitCode : int { Done = 0, FirstSceneFailed = 1, Usage = 2, SaveUnusable = 3, RecordingUnwritten = 4 };

// SIGINT/SIGTERM take the quit path, SIGUSR1/SIGUSR2 pause and resume, SIGPIPE is ignored.
// Installed first thing in main, so a signal during start-up is never the default kill.
void InstallSignalHandlers();

class Application {
 public:
  explicit Application(Options options);
  ~Application();
  // Start(), the frames and the quit path; the exit status.
  int Run();

  // Everything before the first frame; the exit status when the game cannot start (it is then
  // shut down already). With Stop() instead of Run(), tests look at a started game.
  std::optional<int> Start();
  // Ends a started game without running its frames: the quit path, then the shut-down of Run().
  int Stop();
  // Whether the debug console can be drawn (a window and Dear ImGui); the registry works without.
  bool HasConsoleWindow() const { return _overlay != nullptr; }

 private:
  void OpenDataDirectory();
  bool OpenSettings();
  void CreateRuntime(const engine::RuntimeOptions& runtimeOptions);
  void OpenWindow();
  void OpenConsole();
  bool LoadFirstScene();
  void CloseWindow();
  int ShutDown(ExitCode code);

  Options _options;
  std::unique_ptr<FrameLoop> _loop;
  std::unique_ptr<engine::Runtime> _runtime;
  std::unique_ptr<engine::Presentation> _presentation;  // none when headless
  std::unique_ptr<engine::DebugOverlay> _overlay;       // the drawn debug console; none when headless
};

// --print-save: every settings-store entry as one JSON object on standard output.
int PrintSave(const Options& options);

}  // namespace app
