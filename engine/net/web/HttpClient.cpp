// HttpClient in the browser: each request is an emscripten_fetch (an XMLHttpRequest underneath).
// The browser moves the transfers along between frames; Update() completes the ones whose
// readyState says done and ends the overdue ones, on the same clock rules as the desktop client.
#include "engine/net/HttpClient.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpRequest.h"

namespace engine::net {
namespace {

constexpr unsigned short FetchDone = 4;  // XMLHttpRequest's readyState DONE

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

HttpClient::HttpClient(Clock clock) : _clock(std::move(clock)) {}

HttpClient::HttpClient(engine::Runtime& runtime) : HttpClient([&runtime] { return runtime.RealtimeSinceStartup(); }) {
  runtime.AddFrameHook(engine::FramePhase::EarlyUpdate, [this] { Update(); });
}

HttpClient::~HttpClient() {
  auto inFlight = std::move(_inFlight);
  _inFlight.clear();
  for (auto& [raw, entry] : inFlight) raw->Fail("Request aborted: HTTP client shut down", false);
}

HttpClient& HttpClient::Shared() { return engine::Runtime::Current().Service<HttpClient>(); }

bool HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  if (request->IsSent()) {
    log::Error("HttpClient::Send: the request was sent before");
    return false;
  }
  if (request->Begin(this) == nullptr) return false;
  const double now = Now();
  const double timeout = request->TimeoutSeconds();
  const double deadline = timeout > 0.0 ? now + timeout : std::numeric_limits<double>::infinity();
  _inFlight.emplace(request.get(), InFlight{request, now, deadline});
  return true;
}

HttpClient& HttpClient::AttachToFrameLoop(engine::Runtime& runtime) { return runtime.Service<HttpClient>(); }

void HttpClient::SetClock(Clock clock) {
  const double before = Now();
  _clock = std::move(clock);
  const double shift = Now() - before;
  for (auto& [raw, entry] : _inFlight) {
    entry.sentAt += shift;
    entry.deadline += shift;
  }
}

double HttpClient::Now() const { return _clock ? _clock() : SteadySeconds(); }

void HttpClient::Update() {
  if (_inFlight.empty()) return;
  CompleteFinished();
  EndOverdue();
}

// A page cannot wait for the network inside a frame, so answers cannot be settled; the browser
// build never runs on the fixed-step clock.
void HttpClient::Settle() {}

// Nor can it block until the answers are in: the browser delivers them only between frames.
// What is done by now is completed; the rest is still in flight (a page is not quit anyway).
std::size_t HttpClient::Flush(double /*maxRealSeconds*/) {
  CompleteFinished();
  EndOverdue();
  return _inFlight.size();
}

void HttpClient::CompleteFinished() {
  std::vector<HttpRequest*> finished;
  for (const auto& [raw, entry] : _inFlight) {
    const auto* fetch = static_cast<const emscripten_fetch_t*>(raw->_easy);
    if (fetch != nullptr && fetch->readyState == FetchDone) finished.push_back(raw);
  }
  for (HttpRequest* raw : finished) {
    auto found = _inFlight.find(raw);
    std::shared_ptr<HttpRequest> request = std::move(found->second.request);
    _inFlight.erase(found);
    request->Complete(static_cast<const emscripten_fetch_t*>(raw->_easy)->status);
  }
}

void HttpClient::EndOverdue() {
  const double now = Now();
  std::vector<InFlight> overdue;
  for (const auto& [raw, entry] : _inFlight)
    if (now >= entry.deadline) overdue.push_back(entry);
  std::sort(overdue.begin(), overdue.end(),
            [](const InFlight& a, const InFlight& b) { return a.deadline < b.deadline; });
  for (const InFlight& entry : overdue) {
    Remove(entry.request.get());
    const auto waitedMs = static_cast<long long>(std::floor((now - entry.sentAt) * 1000.0 + 0.5));
    entry.request->Fail(fmt::format("Operation timed out after {0} milliseconds", waitedMs));
  }
}

void HttpClient::Remove(HttpRequest* request) {
  auto found = _inFlight.find(request);
  if (found == _inFlight.end()) return;
  auto keep = std::move(found->second.request);
  _inFlight.erase(found);
  request->_client = nullptr;
}

}  // namespace engine::net
