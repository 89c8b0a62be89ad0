/*
 * Forks and execs the development server, learns its port from the first line it prints, and ends
 * it with a bounded wait. Stdout comes back through a pipe that is read for that one line, while
 * stderr goes to a temporary file that stays readable until the destructor removes it. RunToExit
 * goes through the same spawn and wait steps without a pipe.
 */
#include "tests/tools/gm-dev-server/DevServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace gmdev_test {
namespace {

std::string MakeStderrPath() {
  char path[] = "/tmp/gm-dev-server-stderr-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  return path;
}

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, const std::string& stderrPath) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int err = open(stderrPath.c_str(), O_WRONLY | O_TRUNC);
  dup2(err, STDERR_FILENO);
  if (stdoutFd >= 0) dup2(stdoutFd, STDOUT_FILENO);
  std::vector<char*> argv;
  std::string program = GM_DEV_SERVER_PATH;
  argv.push_back(program.data());
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached when execv fails. _exit skips the atexit handlers and stdio buffers copied from the
  // parent, and WaitFor then returns 127.
  _exit(127);
}

// Waits at most timeout for the child; returns its exit code, or -1.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  // This wait may block, since SIGKILL cannot be ignored, and it reaps the child so that no zombie
  // is left.
  waitpid(pid, &status, 0);
  return -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return line;
}

}  // namespace

DevServerProcess::DevServerProcess(const std::vector<std::string>& extraArgs) : _stderrPath(MakeStderrPath()) {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::vector<std::string> args = {"--port", "0", "--print-port"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  _pid = Spawn(args, fds[1], _stderrPath);
  // The parent's copy of the write end must be closed before reading: while it is open, a server
  // that dies early gives ReadLine no end of file, and the wait runs the full 5 s.
  close(fds[1]);
  _firstLine = ReadLine(fds[0], std::chrono::seconds(5));
  close(fds[0]);
  auto colon = _firstLine.rfind(':');
  if (_firstLine.rfind("listening 127.0.0.1:", 0) == 0 && colon != std::string::npos) {
    _port = std::atoi(_firstLine.c_str() + colon + 1);
  }
}

DevServerProcess::~DevServerProcess() {
  Stop();
  std::remove(_stderrPath.c_str());
}

std::string DevServerProcess::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

int DevServerProcess::Stop() {
  if (_pid <= 0) return -1;
  kill(_pid, SIGTERM);
  int code = WaitFor(_pid, std::chrono::seconds(5));
  // Marks the child as reaped, so the destructor's Stop after an explicit one returns early
  // instead of signalling a pid the system may have reused.
  _pid = -1;
  return code;
}

std::string DevServerProcess::StderrText() const { return ReadFile(_stderrPath); }

int DevServerProcess::RunToExit(const std::vector<std::string>& args, std::string& stderrText) {
  std::string path = MakeStderrPath();
  int devNull = open("/dev/null", O_WRONLY);
  pid_t pid = Spawn(args, devNull, path);
  close(devNull);
  int code = WaitFor(pid, std::chrono::seconds(5));
  stderrText = ReadFile(path);
  std::remove(path.c_str());
  return code;
}

}  // namespace gmdev_test
