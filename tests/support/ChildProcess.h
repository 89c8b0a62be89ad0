#pragma once
// Runs a program of the build as a child process for one test, its standard output and error
// collected in a temporary file.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // How the child starts, for the tests of a hostile start.
  struct Launch {
    std::vector<std::string> env;     // "NAME=value" entries added to the inherited environment
    bool outputToClosedPipe = false;  // stdout and stderr go to a pipe nobody reads (writes fail)
    bool terminationBlocked = false;  // SIGINT and SIGTERM start blocked, so one sent at once waits
  };

  // Starts program with args; env entries ("NAME=value") are added to the inherited environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const Launch& launch);
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return _pid > 0; }
  void Signal(int signal) const;
  // The exit status, or -1 when it did not exit by itself within the time-out (it is then killed)
  // or ended by a signal.
  int Wait(double timeoutSeconds);
  double SecondsRunning() const;  // until it exited, once it has
  std::string Output() const;     // standard output and error, interleaved
  // Polls the output every millisecond until it contains the text; false when the child ended
  // first or the time-out passed (a bound for a broken build, not a measure of speed).
  bool WaitForOutput(std::string_view text, double timeoutSeconds) const;

  // Starts, waits and returns the exit status in one call.
  static int Run(const std::string& program, const std::vector<std::string>& args, std::string& output,
                 double timeoutSeconds = 10);

 private:
  pid_t _pid = -1;
  std::string _outputPath;
  double _startedAt = 0;
  double _endedAt = -1;
};

}  // namespace testing_support
