// HttpClient's transport in the browser: each request is an emscripten_fetch (an XMLHttpRequest
// underneath). The browser moves the transfers along between frames; CompleteFinished() completes
// the ones whose readyState says done.
#include "engine/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine::net {
namespace {

constexpr unsigned short FetchDone = 4;  // XMLHttpRequest's readyState DONE

}  // namespace

void HttpClient::OpenTransport() {}
void HttpClient::CloseTransport() {}

bool HttpClient::StartTransfer(HttpRequest& request) { return request.Begin(this) != nullptr; }

// Closing the fetch (HttpRequest::ReleaseTransfer) is what stops it.
void HttpClient::StopTransfer(HttpRequest&) {}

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

}  // namespace engine::net
