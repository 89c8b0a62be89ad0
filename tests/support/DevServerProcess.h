#pragma once
// Runs build/bin/gm-dev-server as a child process on a free loopback port for one test.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testing_support {

class DevServerProcess {
 public:
  // Starts the server with "--port 0 --print-port" plus the extra arguments and waits (at most
  // 5 s) for its "listening" line.
  explicit DevServerProcess(const std::vector<std::string>& extraArgs = {});
  ~DevServerProcess();
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  bool IsListening() const { return _port != 0; }
  int Port() const { return _port; }
  std::string Url(const std::string& path) const;

  // Sends SIGTERM and returns the exit code (-1 when it had to be killed or did not exit normally).
  int Stop();
  // Everything the server wrote: its "listening" line and its log.
  std::string Output() const;

  // Runs the server with exactly these arguments to completion (at most 5 s); returns the exit code.
  static int RunToExit(const std::vector<std::string>& args, std::string& output);

 private:
  std::unique_ptr<ChildProcess> _process;
  int _port = 0;
};

}  // namespace testing_support
