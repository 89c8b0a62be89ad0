/*
 * Forks and executes a program with a prepared argument list and environment, and lets a test
 * signal it, wait for it and read what it wrote. Both output streams go to a temporary file, which
 * the polling methods read afresh on each pass, so no thread has to drain a pipe. `_pid` and
 * `_endedAt` carry the state: a positive `_pid` with a negative `_endedAt` means the child has not
 * been reaped and its pid may still be signalled. `Wait` reaps it and sets `_endedAt`; the
 * destructor handles a child never waited for.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {
namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// mkstemp creates the file, which reserves the name; the descriptor is closed because the
// constructor reopens the file by path.
std::string MakeOutputPath() {
  char path[] = "/tmp/bw-child-output-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  return path;
}

// Without reaping it, so that Wait() still reads the exit status.
bool HasExited(pid_t pid) {
  // With WNOHANG, waitid also returns 0 when the child still runs, leaving `si_pid` at 0, hence
  // the zeroed struct and the comparison with `pid`.
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The first whole line of the output that starts with prefix, or empty.
std::string LineStartingWith(const std::string& output, std::string_view prefix) {
  // A last line without its newline is not looked at: a port half written as "80" of "8080" would
  // otherwise pass for the whole number.
  for (std::size_t begin = 0, end = 0; (end = output.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string_view line = std::string_view(output).substr(begin, end - begin);
    if (line.starts_with(prefix)) return std::string(line);
  }
  return {};
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env)
    : ChildProcess(program, args, Launch{.env = env}) {}

// `Started()` tells only that fork worked. A program that cannot be executed shows up later, as
// exit status 127 from `Wait`.
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args, const Launch& launch)
    : _outputPath(MakeOutputPath()), _startedAt(Now()) {
  // Everything the child needs is prepared before fork: only async-signal-safe calls after it.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A given entry replaces an inherited one of the same name: with both present, getenv would
  // see the inherited one first (ASAN_OPTIONS from the test run, say).
  std::vector<std::string_view> dropped(launch.unset.begin(), launch.unset.end());
  // Cuts at the first '=', so "A=b=c" drops the inherited A.
  for (const std::string& entry : launch.env) dropped.push_back(std::string_view(entry).substr(0, entry.find('=')));
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) environment.emplace_back(entry);
  }
  environment.insert(environment.end(), launch.env.begin(), launch.env.end());
  std::vector<char*> envp;
  // These pointers lead into the strings of `environment`, which must not change or grow between
  // here and execve.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int out = open(_outputPath.c_str(), O_WRONLY | O_TRUNC);
  if (launch.outputToClosedPipe) {
    int ends[2] = {-1, -1};
    if (out >= 0) close(out);
    // With the read end closed, a write raises SIGPIPE, or fails with EPIPE where that signal is
    // ignored.
    out = pipe(ends) == 0 ? ends[1] : -1;
    if (ends[0] >= 0) close(ends[0]);
  }
  // Blocked around fork, so the child has them blocked from its first instruction on.
  sigset_t termination;
  sigset_t previous;
  sigemptyset(&termination);
  sigaddset(&termination, SIGINT);
  sigaddset(&termination, SIGTERM);
  if (launch.terminationBlocked) pthread_sigmask(SIG_BLOCK, &termination, &previous);

  // Copied before fork because the child overwrites the entries and must not allocate.
  std::vector<int> handed = launch.descriptors;
  _pid = fork();
  if (_pid == 0) {
    // Both streams share one open file and so one offset: they append after each other instead of
    // overwriting.
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // Moved out of the way first, so that handing one to 3 cannot close another still to come.
    for (int& fd : handed) fd = fcntl(fd, F_DUPFD_CLOEXEC, 64);
    // dup2 leaves close-on-exec off on its target, so 3, 4, ... survive execve while the copies
    // from 64 up close. Given {7, 9}, the child finds 7 as 3 and 9 as 4.
    for (std::size_t i = 0; i < handed.size(); ++i) dup2(handed[i], 3 + static_cast<int>(i));
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // Restores the parent's mask; the child keeps the blocked one, which execve preserves.
  if (launch.terminationBlocked) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (out >= 0) close(out);
}

ChildProcess::~ChildProcess() {
  if (_pid > 0 && _endedAt < 0) {
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
  }
  std::remove(_outputPath.c_str());
}

void ChildProcess::Signal(int signal) const {
  // Once reaped, the pid may belong to another process, so nothing is sent then.
  if (_pid > 0 && _endedAt < 0) kill(_pid, signal);
}

int ChildProcess::Wait(double timeoutSeconds) {
  if (_pid <= 0) return -1;
  const double end = Now() + timeoutSeconds;
  int status = 0;
  while (Now() < end) {
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      _endedAt = Now();
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // SIGKILL cannot be caught or blocked, so the blocking waitpid that follows gets its child.
  kill(_pid, SIGKILL);
  waitpid(_pid, &status, 0);
  _endedAt = Now();
  return -1;
}

double ChildProcess::SecondsRunning() const { return (_endedAt < 0 ? Now() : _endedAt) - _startedAt; }

std::string ChildProcess::Output() const {
  std::ifstream file(_outputPath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool ChildProcess::WaitForOutput(std::string_view text, double timeoutSeconds) const {
  return PollOutput([text](const std::string& output) { return output.find(text) != std::string::npos; },
                    timeoutSeconds);
}

std::string ChildProcess::WaitForLine(std::string_view prefix, double timeoutSeconds) const {
  PollOutput([prefix](const std::string& output) { return !LineStartingWith(output, prefix).empty(); }, timeoutSeconds);
  return LineStartingWith(Output(), prefix);
}

bool ChildProcess::PollOutput(const std::function<bool(const std::string&)>& found, double timeoutSeconds) const {
  const double end = Now() + timeoutSeconds;
  while (Now() < end) {
    if (found(Output())) return true;
    if (_pid <= 0 || _endedAt >= 0 || HasExited(_pid)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One more look: the child may have written the text between the last read and its exit.
  return found(Output());
}

int ChildProcess::Run(const std::string& program, const std::vector<std::string>& args, std::string& output,
                      double timeoutSeconds) {
  ChildProcess child(program, args);
  const int code = child.Wait(timeoutSeconds);
  // Read before `child` goes out of scope, since its destructor deletes the file. After a time-out
  // this holds what was written until the kill.
  output = child.Output();
  return code;
}

}  // namespace testing_support
