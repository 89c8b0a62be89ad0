#pragma once
// app/Application.h — start-up and shut-down of the game process.
//
// Order: data directory and log file, settings store, runtime, engine services, first scene,
// frame loop; on quit (window closed, --quit-after, SIGINT/SIGTERM): the quit path of every
// component, a last save of the settings store, teardown.
#include <memory>

#include "app/CommandLine.h"

namespace engine {
class Presentation;
class Runtime;
}

namespace app {

class Application {
 public:
  explicit Application(Options options);
  ~Application();
  int Run();

 private:
  void OpenDataDirectory();
  void OpenSettings();
  void CreateRuntime();
  void OpenWindow();
  void LoadFirstScene();

  Options _options;
  std::unique_ptr<engine::Runtime> _runtime;
  std::unique_ptr<engine::Presentation> _presentation;  // none when headless
};

// --print-save: every settings-store entry as one JSON object on standard output.
int PrintSave(const Options& options);

}  // namespace app
