#pragma once
// Runs build/bin/gm-dev-server as a child process on a free loopback port for one test.
#include <string>
#include <sys/types.h>
#include <vector>

namespace gmdev_test {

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
  const std::string& FirstLine() const { return _firstLine; }
  std::string Url(const std::string& path) const;

  // Sends SIGTERM and returns the exit code (-1 when it had to be killed or did not exit normally).
  int Stop();
  std::string StderrText() const;

  // Runs the server with exactly these arguments to completion (at most 5 s); returns the exit code.
  static int RunToExit(const std::vector<std::string>& args, std::string& stderrText);

 private:
  pid_t _pid = -1;
  int _port = 0;
  std::string _firstLine;
  std::string _stderrPath;
};

}  // namespace gmdev_test
