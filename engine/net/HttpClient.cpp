#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpRequest.h"

namespace engine::net {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::Error("libcurl could not be initialized");
  });
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

HttpClient::HttpClient(Clock clock) : _clock(std::move(clock)) {
  InitCurlOnce();
  _multi = curl_multi_init();
  if (_multi == nullptr) log::Error("Cannot create the HTTP client");
}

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
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(raw->_easy));
    raw->Fail("Request aborted: HTTP client shut down", false);
  }
  inFlight.clear();
  if (_multi != nullptr) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient& HttpClient::Shared() { return engine::Runtime::Current().Service<HttpClient>(); }

bool HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  if (request->IsSent()) {
    log::Error("HttpClient::Send: the request was sent before");
    return false;
  }
  if (_multi == nullptr) {
    request->Fail("HTTP client is not available");
    return false;
  }
  void* easy = request->Begin(this);
  if (easy == nullptr) return false;
  if (curl_multi_add_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(easy)) != CURLM_OK) {
    request->Fail("Cannot start the HTTP transfer");
    return false;
  }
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
  if (_multi == nullptr || _inFlight.empty()) return;
  if (_settle) Settle();
  CompleteFinished();
  EndOverdue();
}

void HttpClient::Settle() {
  const double start = SteadySeconds();
  double longest = 0;  // the longest time-out among the transfers, in seconds
  for (const auto& [raw, entry] : _inFlight) longest = std::max(longest, entry.deadline - entry.sentAt);
  if (!std::isfinite(longest)) longest = 30;
  while (!_inFlight.empty() && SteadySeconds() - start < longest) {
    curl_multi_wait(static_cast<CURLM*>(_multi), nullptr, 0, 5, nullptr);
    CompleteFinished();
  }
}

std::size_t HttpClient::Flush(double maxRealSeconds) {
  const double end = SteadySeconds() + maxRealSeconds;
  while (_multi != nullptr && !_inFlight.empty()) {
    const double left = end - SteadySeconds();
    if (left <= 0) break;
    const int waitMs = static_cast<int>(std::min(left, 0.05) * 1000) + 1;
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, waitMs, nullptr);
    CompleteFinished();  // not Update(): settling could wait past the bound
    EndOverdue();
  }
  return _inFlight.size();
}

void HttpClient::CompleteFinished() {
  auto* multi = static_cast<CURLM*>(_multi);
  int running = 0;
  curl_multi_perform(multi, &running);
  // Collect first: completing a request may drop it, and the message queue refers to its handle.
  std::vector<std::pair<CURL*, CURLcode>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE) finished.emplace_back(message->easy_handle, message->data.result);
  }
  for (auto [easy, code] : finished) {
    char* privateData = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
    auto* raw = reinterpret_cast<HttpRequest*>(privateData);
    auto found = _inFlight.find(raw);
    if (found == _inFlight.end()) continue;
    std::shared_ptr<HttpRequest> request = std::move(found->second.request);
    _inFlight.erase(found);
    curl_multi_remove_handle(multi, easy);
    request->Complete(code);
  }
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
  if (request->_easy != nullptr) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(request->_easy));
  }
  // The caller keeps the request alive; dropping our reference here may not destroy it.
  auto keep = std::move(found->second.request);
  _inFlight.erase(found);
  request->_client = nullptr;
}

}  // namespace engine::net
