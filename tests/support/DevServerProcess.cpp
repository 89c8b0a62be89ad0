/*
 * Starts the development server through `ChildProcess` and learns its port from the line it
 * prints. A start that fails leaves `_port` at 0, which `IsListening` reports, so a test checks
 * that before it uses `Url`.
 */
#include "tests/support/DevServerProcess.h"

#include <signal.h>

#include <cstdlib>

namespace testing_support {
namespace {

constexpr double StartSeconds = 5;  // a bound for a broken build, not a measure of speed
// Also bounds the whole run in `RunToExit`.
constexpr double StopSeconds = 5;

}  // namespace

DevServerProcess::DevServerProcess(const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args = {"--port", "0", "--print-port"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  _process = std::make_unique<ChildProcess>(GM_DEV_SERVER_PATH, args);
  const std::string line = _process->WaitForLine("listening 127.0.0.1:", StartSeconds);
  if (!line.empty()) _port = std::atoi(line.c_str() + line.rfind(':') + 1);
}

DevServerProcess::~DevServerProcess() { Stop(); }

std::string DevServerProcess::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

int DevServerProcess::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit `Stop`; it returns
  // -1, not the earlier exit code.
  if (!_process->Started() || _process->HasEnded()) return -1;
  _process->Signal(SIGTERM);
  return _process->Wait(StopSeconds);
}

std::string DevServerProcess::Output() const { return _process->Output(); }

int DevServerProcess::RunToExit(const std::vector<std::string>& args, std::string& output) {
  return ChildProcess::Run(GM_DEV_SERVER_PATH, args, output, StopSeconds);
}

}  // namespace testing_support
