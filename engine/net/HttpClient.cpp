#include "engine/net/HttpClient.h"

#include <curl/curl.h>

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

}  // namespace

HttpClient::HttpClient() {
  InitCurlOnce();
  _multi = curl_multi_init();
  if (_multi == nullptr) log::Error("Cannot create the HTTP client");
}

HttpClient::~HttpClient() {
  // Take the map first: failing a request may release the last reference to it.
  auto inFlight = std::move(_inFlight);
  _inFlight.clear();
  for (auto& [raw, request] : inFlight) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(raw->_easy));
    // No log line: the shared client dies during static destruction, possibly after the log.
    raw->Fail("Request aborted: HTTP client shut down", false);
  }
  inFlight.clear();
  if (_multi != nullptr) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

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
  _inFlight.emplace(request.get(), request);
  return true;
}

engine::HandlerId HttpClient::AttachToFrameLoop(engine::Runtime& runtime) {
  return runtime.AddFrameHook(engine::FramePhase::EarlyUpdate, [] { Shared().Update(); });
}

void HttpClient::Update() {
  if (_multi == nullptr || _inFlight.empty()) return;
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
    std::shared_ptr<HttpRequest> request = std::move(found->second);
    _inFlight.erase(found);
    curl_multi_remove_handle(multi, easy);
    request->Complete(code);
  }
}

void HttpClient::Remove(HttpRequest* request) {
  auto found = _inFlight.find(request);
  if (found == _inFlight.end()) return;
  if (request->_easy != nullptr) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(request->_easy));
  }
  // The caller keeps the request alive; dropping our reference here may not destroy it.
  auto keep = std::move(found->second);
  _inFlight.erase(found);
  request->_client = nullptr;
}

}  // namespace engine::net
