#pragma once
// Runs a program as a child process for one test, its standard output and error collected in a
// temporary file. The one way tests start a program: the arguments reach it exactly as given,
// never through a shell, so nothing is quoted.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // How the child starts, beyond its program and arguments.
  struct Launch {
    std::vector<std::string> env{};    // "NAME=value" entries; each replaces an inherited NAME
    bool outputToClosedPipe = false;   // stdout and stderr go to a pipe nobody reads (writes fail)
    bool terminationBlocked = false;   // SIGINT and SIGTERM start blocked, so one sent at once waits
    std::vector<std::string> unset{};  // names taken out of the inherited environment
    // Descriptors of the parent the child gets as 3, 4, ... in this order, for a program that talks
    // over inherited pipes.
    std::vector<int> descriptors{};
  };

  // Starts program with args; env entries ("NAME=value") replace inherited ones of the same name.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const Launch& launch);
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return _pid > 0; }
  bool HasEnded() const { return _endedAt >= 0; }  // once Wait has seen it end
  void Signal(int signal) const;
  // The exit status, or -1 when it did not exit by itself within the time-out (it is then killed)
  // or ended by a signal.
  int Wait(double timeoutSeconds);
  double SecondsRunning() const;  // until it exited, once it has
  std::string Output() const;     // standard output and error, interleaved
  // Polls the output every millisecond until it contains the text; false when the child ended
  // first or the time-out passed (a bound for a broken build, not a measure of speed).
  bool WaitForOutput(std::string_view text, double timeoutSeconds) const;
  // The same for a whole line that starts with prefix: the line, or empty.
  std::string WaitForLine(std::string_view prefix, double timeoutSeconds) const;

  // Starts, waits and returns the exit status in one call.
  static int Run(const std::string& program, const std::vector<std::string>& args, std::string& output,
                 double timeoutSeconds = 10);

 private:
  bool PollOutput(const std::function<bool(const std::string&)>& found, double timeoutSeconds) const;

  pid_t _pid = -1;
  std::string _outputPath;
  double _startedAt = 0;
  double _endedAt = -1;
};

}  // namespace testing_support
