/*
 * Runs chromium as a child process and talks to it in JSON messages over two pipes, one command at
 * a time. Page, Evaluate and the calls built on them go through Command, which writes a message
 * and then reads until the answer with the same id arrives. Events that come in between are handed
 * to NoteEvent, which keeps the errors among them, so errors are gathered only while a command is
 * waiting. The constructor must attach to a page first, because the session id it obtains directs
 * later commands to that page.
 */
#include "tests/tools/gm-dev-server/console/HeadlessBrowser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace gmdev_test {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The limit for a single command's answer, not for a whole test.
constexpr auto CommandTimeout = std::chrono::seconds(15);

// The base64 of a DevTools screenshot, decoded.
std::string DecodeBase64(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  // Each character adds 6 bits, and a byte is taken off the top once 8 are there. For "TWFu", T is
  // 19 and W is 22: 19 * 64 + 22 = 1238 with 12 bits held, and 1238 >> 4 = 77, the letter M,
  // leaving 4 bits for the next byte.
  for (char c : text) {
    std::size_t value = alphabet.find(c);
    // Skips the = padding and line breaks. Bits left over at the end make no full byte and are
    // dropped.
    if (value == std::string::npos) continue;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

std::vector<std::string> ChromiumArgs(const std::string& profileDir) {
  std::vector<std::string> args = {"--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--remote-debugging-pipe",
                                   "--user-data-dir=" + profileDir,
                                   "--window-size=1280,900",
                                   "about:blank"};
  // The sandbox cannot start as root; anyone else keeps it.
  if (geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
  return args;
}

}  // namespace

std::string HeadlessBrowser::FindChromium() {
  for (const char* candidate : {"/usr/lib/chromium/chromium", "/usr/bin/chromium"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

HeadlessBrowser::HeadlessBrowser(const std::string& chromium, const std::string& profileDir) {
  // Close-on-exec, so that only the two ends handed over reach chromium.
  int toBrowser[2];
  // In each pair, element 0 is the end to read from and element 1 the end to write to.
  int fromBrowser[2];
  if (pipe2(toBrowser, O_CLOEXEC) != 0 || pipe2(fromBrowser, O_CLOEXEC) != 0) {
    _startError = "cannot create pipes";
    return;
  }
  // Chromium reads commands on 3 and writes answers on 4.
  testing_support::ChildProcess::Launch launch;
  launch.descriptors = {toBrowser[0], fromBrowser[1]};
  _process = std::make_unique<testing_support::ChildProcess>(chromium, ChromiumArgs(profileDir), launch);
  // The parent must drop its copies of the child's ends. If it kept the write end, reading would
  // never report end of file after chromium exits.
  close(toBrowser[0]);
  close(fromBrowser[1]);
  _toBrowser = toBrowser[1];
  _fromBrowser = fromBrowser[0];
  // Writing to a chromium that has died would otherwise kill the test process; now write fails and
  // Command returns an error.
  signal(SIGPIPE, SIG_IGN);

  // The empty session id addresses the browser itself, as no page is attached yet.
  Json target = Command("Target.createTarget", {{"url", "about:blank"}}, "");
  if (!target.contains("targetId")) {
    _startError = "chromium did not answer on the DevTools pipe: " + target.dump();
    return;
  }
  // With flatten, the page's messages share this pipe and are told apart by a sessionId field at
  // the top level.
  Json attached = Command("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, "");
  std::string sessionId = attached.value("sessionId", "");
  // Chromium sends the console, exception and log events that NoteEvent collects only once their
  // domains are enabled.
  for (const char* domain : {"Runtime.enable", "Log.enable", "Page.enable"}) Command(domain, Json::object(), sessionId);
  // Set last, because Started() is true as soon as this is not empty.
  _sessionId = sessionId;
}

HeadlessBrowser::~HeadlessBrowser() {
  if (_toBrowser >= 0) close(_toBrowser);
  if (_fromBrowser >= 0) close(_fromBrowser);
  if (_process != nullptr) {
    _process->Signal(SIGTERM);
    _process->Wait(2);  // killed when it takes longer
  }
}

Json HeadlessBrowser::Command(const std::string& method, Json params, const std::string& sessionId) {
  const int id = _nextId++;
  Json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  std::string text = message.dump();
  text.push_back('\0');
  // A pipe may take only part of a long message, so the rest is sent in further rounds.
  for (std::size_t sent = 0; sent < text.size();) {
    ssize_t n = write(_toBrowser, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {{"error", "the DevTools pipe is closed"}};
    sent += static_cast<std::size_t>(n);
  }
  // Fixed once, so a steady stream of events cannot prolong the wait.
  const auto deadline = Clock::now() + CommandTimeout;
  while (auto answer = ReadMessage(deadline)) {
    // Events carry no id and read as -1, which never matches because ids start at 1. A late answer
    // to a command that timed out does not match either, and NoteEvent ignores it since it has no
    // method.
    if (answer->value("id", -1) == id) {
      return answer->contains("error") ? Json{{"error", (*answer)["error"]}} : answer->value("result", Json::object());
    }
    NoteEvent(*answer);
  }
  return {{"error", "no answer to " + method}};
}

std::optional<Json> HeadlessBrowser::ReadMessage(Clock::time_point deadline) {
  while (true) {
    // One read may bring several messages or part of one. Complete ones are served from the buffer
    // first, even past the deadline, and an incomplete tail waits there for more.
    std::size_t end = _buffer.find('\0');
    if (end != std::string::npos) {
      Json message = Json::parse(_buffer.substr(0, end), nullptr, false);
      _buffer.erase(0, end + 1);
      return message;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd fd{_fromBrowser, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the check of the time left ends the
    // loop.
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[65536];
    ssize_t n = read(_fromBrowser, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // Zero means chromium closed its end, so there is no point in waiting for the deadline.
    if (n <= 0) return std::nullopt;
    _buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

void HeadlessBrowser::NoteEvent(const Json& message) {
  const std::string method = message.value("method", "");
  const Json& params = message.value("params", Json::object());
  if (method == "Runtime.consoleAPICalled" && params.value("type", "") == "error") {
    _errors.push_back("console.error: " + params.value("args", Json::array()).dump());
  } else if (method == "Runtime.exceptionThrown") {
    _errors.push_back("exception: " + params["exceptionDetails"].dump());
  } else if (method == "Log.entryAdded" && params["entry"].value("level", "") == "error") {
    const Json& entry = params["entry"];
    _errors.push_back(entry.value("source", "") + ": " + entry.value("text", "") + " (" + entry.value("url", "") + ")");
  }
}

Json HeadlessBrowser::Page(const std::string& method, Json params) {
  return Command(method, std::move(params), _sessionId);
}

Json HeadlessBrowser::Evaluate(const std::string& expression) {
  Json result = Page("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
  if (result.contains("exceptionDetails")) return {{"exception", result["exceptionDetails"].value("text", "error")}};
  // The command's result wraps a remote object that is also called result. An undefined expression
  // has no value there and gives null; a failed command is returned whole, with its error.
  return result.contains("result") ? result["result"].value("value", Json()) : result;
}

bool HeadlessBrowser::WaitFor(const std::string& expression, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // Only a JSON true counts: 1 or a non-empty string does not, so write conditions that yield a
    // boolean. An exception or error just means another try. The time is checked between tries, so
    // a slow evaluation can overrun the timeout.
    if (Evaluate(expression) == true) return true;
    usleep(50000);
  }
  return false;
}

bool HeadlessBrowser::Navigate(const std::string& url) {
  // True does not mean that the page has finished loading; use WaitFor for something on the page.
  return !Page("Page.navigate", {{"url", url}}).contains("error");
}

bool HeadlessBrowser::Screenshot(const std::string& path) {
  Json shot = Page("Page.captureScreenshot", {{"format", "png"}, {"captureBeyondViewport", true}});
  if (!shot.contains("data")) return false;
  std::ofstream(path, std::ios::binary) << DecodeBase64(shot["data"].get<std::string>());
  return true;
}

std::vector<std::string> HeadlessBrowser::Errors() {
  // Events that came after the last answer are still in the pipe.
  Page("Runtime.evaluate", {{"expression", "0"}});
  return _errors;
}

}  // namespace gmdev_test
