// HttpClient's transport on the desktop: libcurl's multi interface, polled once per frame.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"

namespace engine::net {
namespace {

// libcurl's global set-up is shared by the whole process, so however many clients are created, it
// runs once, before the first multi handle is made.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::Error("libcurl could not be initialized");
  });
}

}  // namespace

void HttpClient::OpenTransport() {
  InitCurlOnce();
  _multi = curl_multi_init();
  if (_multi == nullptr) log::Error("Cannot create the HTTP client");
}

void HttpClient::CloseTransport() {
  if (_multi != nullptr) curl_multi_cleanup(static_cast<CURLM*>(_multi));
  _multi = nullptr;
}

bool HttpClient::StartTransfer(HttpRequest& request) {
  if (_multi == nullptr) {
    request.Fail("HTTP client is not available");
    return false;
  }
  void* easy = request.Begin(this);
  if (easy == nullptr) return false;
  if (curl_multi_add_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(easy)) != CURLM_OK) {
    // Fail also frees the easy handle and clears _client. Send adds the request to _inFlight only
    // after a true result, so no entry is left behind.
    request.Fail("Cannot start the HTTP transfer");
    return false;
  }
  return true;
}

// Only detaches the handle; it is freed later by the request's own ReleaseTransfer.
void HttpClient::StopTransfer(HttpRequest& request) {
  if (request._easy != nullptr) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(request._easy));
  }
}

void HttpClient::Settle() {
  const double start = SteadySeconds();
  double longest = 0;  // the longest time-out among the transfers, in seconds
  for (const auto& [raw, entry] : _inFlight) longest = std::max(longest, entry.deadline - entry.sentAt);
  // One request without a time-out makes the longest wait infinite, so the bound becomes 30 real
  // seconds. With time-outs of 5 and 10 it is 10.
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
    // Waits at most about 50 ms so that overdue requests are checked regularly. The added 1 keeps
    // a tiny remainder from becoming a zero wait: 0.2 s left gives 51 ms, 0.0004 s gives 1 ms.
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
    // Begin stored the request's pointer in the handle, which is how a finished handle leads back
    // to its map entry.
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
    auto* raw = reinterpret_cast<HttpRequest*>(privateData);
    auto found = _inFlight.find(raw);
    if (found == _inFlight.end()) continue;
    // The order matters: the local reference keeps the request alive once its entry is erased, and
    // the handle must leave the multi before Complete frees it.
    std::shared_ptr<HttpRequest> request = std::move(found->second.request);
    _inFlight.erase(found);
    curl_multi_remove_handle(multi, easy);
    request->Complete(code);
  }
}

}  // namespace engine::net
