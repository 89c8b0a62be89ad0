#include "engine/net/HttpClient.h"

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

HttpClient::HttpClient(Clock clock) : _clock(std::move(clock)) { OpenTransport(); }

// Both the clock and the hook refer to the runtime, which destroys its services (this client
// among them) only after its hooks are gone.
HttpClient::HttpClient(engine::Runtime& runtime) : HttpClient([&runtime] { return runtime.RealtimeSinceStartup(); }) {
  runtime.AddFrameHook(engine::FramePhase::EarlyUpdate, [this] { Update(); });
}

HttpClient::~HttpClient() {
  // Take the map first: failing a request may release the last reference to it.
  auto inFlight = std::move(_inFlight);
  _inFlight.clear();
  for (auto& [raw, entry] : inFlight) {
    StopTransfer(*raw);
    raw->Fail("Request aborted: HTTP client shut down", false);
  }
  inFlight.clear();
  CloseTransport();
}

HttpClient& HttpClient::Shared() { return engine::Runtime::Current().Service<HttpClient>(); }

bool HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  if (request->IsSent()) {
    log::Error("HttpClient::Send: the request was sent before");
    return false;
  }
  if (!StartTransfer(*request)) return false;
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

double HttpClient::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double HttpClient::Now() const { return _clock ? _clock() : SteadySeconds(); }

void HttpClient::Update() {
  if (_inFlight.empty()) return;
  if (_settle) Settle();
  CompleteFinished();
  EndOverdue();
}

void HttpClient::EndOverdue() {
  const double now = Now();
  std::vector<InFlight> overdue;
  for (const auto& [raw, entry] : _inFlight)
    if (now >= entry.deadline) overdue.push_back(entry);
  // Earliest deadline first, so the log reads the same in every run.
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
  StopTransfer(*request);
  // The caller keeps the request alive; dropping our reference here may not destroy it.
  auto keep = std::move(found->second.request);
  _inFlight.erase(found);
  request->_client = nullptr;
}

}  // namespace engine::net
