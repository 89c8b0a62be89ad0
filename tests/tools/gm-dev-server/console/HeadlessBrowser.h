#pragma once
// Debian's chromium, headless, driven through the DevTools protocol over --remote-debugging-pipe
// (NUL-terminated JSON on file descriptors 3 and 4: no WebSocket, no outside library). One page,
// attached in flat mode; everything the page logs as an error is collected.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ChildProcess.h"

namespace gmdev_test {

class HeadlessBrowser {
 public:
  // The chromium binary, or empty when none is installed.
  static std::string FindChromium();

  // Starts chromium with a fresh profile in profileDir and opens a blank page. Started() tells
  // whether it came up and answered; StartError() says why not.
  HeadlessBrowser(const std::string& chromium, const std::string& profileDir);
  ~HeadlessBrowser();
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  bool Started() const { return !_sessionId.empty(); }
  const std::string& StartError() const { return _startError; }

  // Sends a command to the page and waits for its answer ("result", or "error" on failure).
  nlohmann::json Page(const std::string& method, nlohmann::json params = nlohmann::json::object());
  // The value of a JavaScript expression (promises awaited); a thrown error as {"exception": text}.
  nlohmann::json Evaluate(const std::string& expression);
  // Evaluates until the expression is true or the time is up; returns whether it became true.
  bool WaitFor(const std::string& expression, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool Navigate(const std::string& url);
  // Writes a PNG of the page to path.
  bool Screenshot(const std::string& path);

  // Console errors, uncaught exceptions and failed loads, as "source: text (url)".
  std::vector<std::string> Errors();

 private:
  nlohmann::json Command(const std::string& method, nlohmann::json params, const std::string& sessionId);
  std::optional<nlohmann::json> ReadMessage(std::chrono::steady_clock::time_point deadline);
  void NoteEvent(const nlohmann::json& message);

  std::unique_ptr<testing_support::ChildProcess> _process;
  int _toBrowser = -1;
  int _fromBrowser = -1;
  int _nextId = 1;
  std::string _buffer;
  std::string _sessionId;
  std::string _startError;
  std::vector<std::string> _errors;
};

}  // namespace gmdev_test
