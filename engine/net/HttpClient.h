#pragma once
// engine/net/HttpClient.h — runs HTTP requests on libcurl's multi interface, one step per frame.
//
// Update() never blocks: it moves every transfer along as far as the sockets allow and completes
// the requests that finished. The frame loop calls Shared().Update() once per frame; routines
// poll their request's IsDone() in the same frame.
//
// Everything runs on the main thread; nothing here takes a lock. Destroying a client with
// requests in flight ends each of them with an error, so their holders still see IsDone().
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace engine::net {

class HttpRequest;

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process-wide client that game and service code send through.
  static HttpClient& Shared();

  // Starts the request. Returns false (and the request is done with an error) when it was sent
  // before or the transfer cannot be set up.
  bool Send(const std::shared_ptr<HttpRequest>& request);
  // Advances all transfers without blocking; call once per frame.
  void Update();
  // Makes the runtime's frame loop advance the shared client (early in each frame, with input).
  // Returns the hook id; the hook goes away with the runtime.
  static engine::HandlerId AttachToFrameLoop(engine::Runtime& runtime);

  std::size_t InFlightCount() const { return _inFlight.size(); }

 private:
  friend class HttpRequest;

  void Remove(HttpRequest* request);  // takes an aborted request out of the multi handle

  void* _multi = nullptr;  // CURLM
  std::unordered_map<HttpRequest*, std::shared_ptr<HttpRequest>> _inFlight;
};

}  // namespace engine::net
