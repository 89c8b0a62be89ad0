#pragma once
// engine/net/HttpClient.h — runs HTTP requests, one step per frame.
//
// The transfers are the platform's: libcurl's multi interface on the desktop (desktop/), the
// browser's fetch on the web (web/). The clock, time-outs and bookkeeping are shared
// (HttpClient.cpp); a platform file holds only how a transfer starts, stops and finishes.
//
// Update() never blocks: it moves every transfer along as far as the sockets allow, completes
// the requests that finished and ends those whose time-out has passed. The shared client is one
// of the Runtime's services: made on first use, advanced by the frame loop once per frame (early,
// with input), and destroyed with the Runtime, so no transfer of one run completes in the next.
// Routines poll their request's IsDone() in the same frame.
//
// Time-outs are measured against the client's clock, not by libcurl: a client driven by a
// runtime's frame loop measures them in the runtime's real time, so on a virtual clock a 10 s
// time-out passes when 10 s of frames have been stepped, exactly, and costs no real time. A client
// of its own (tools, set-up code) uses the steady real clock. An answer that has arrived wins over
// a time-out that passes in the same Update().
//
// Settling (SetSettleEachFrame, for runs on the virtual clock): Update() then waits, in real
// time, until every transfer in flight has finished or has run for its whole time-out. Answers
// then arrive in a frame that depends only on when the request was sent, never on how fast the
// network or the machine is, so a run on the fixed-step clock plays the same way every time.
//
// Everything runs on the main thread; nothing here takes a lock. Destroying a client with
// requests in flight ends each of them with an error, so their holders still see IsDone().
#include <cstddef>
#include <functional>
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
  // Seconds on some monotonic clock; only differences matter.
  using Clock = std::function<double()>;

  // An empty clock means the steady real clock.
  explicit HttpClient(Clock clock = {});
  // Advanced by that runtime's frame loop, with time-outs in its unscaled time.
  explicit HttpClient(engine::Runtime& runtime);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The current Runtime's client that game and service code send through (a programming error
  // without a Runtime).
  static HttpClient& Shared();

  // Starts the request. Returns false (and the request is done with an error) when it was sent
  // before or the transfer cannot be set up.
  bool Send(const std::shared_ptr<HttpRequest>& request);
  // Advances all transfers without blocking; call once per frame.
  void Update();
  // Blocks, waiting on the sockets, until no request is in flight or maxRealSeconds of real time
  // have passed; returns how many are still in flight. For the quit path, after which no frame
  // runs: what was sent there (a last report) still leaves the machine, within a bound.
  std::size_t Flush(double maxRealSeconds);
  // The runtime's shared client, made now so that its transfers advance from the next frame on.
  static HttpClient& AttachToFrameLoop(engine::Runtime& runtime);

  // Requests in flight keep the time they had left on the old clock.
  void SetClock(Clock clock);

  std::size_t InFlightCount() const { return _inFlight.size(); }
  void SetSettleEachFrame(bool settle) { _settle = settle; }

 private:
  friend class HttpRequest;

  struct InFlight {
    std::shared_ptr<HttpRequest> request;
    double sentAt = 0;    // on the client's clock
    double deadline = 0;  // on the client's clock; infinite without a time-out
  };

  static double SteadySeconds();
  double Now() const;
  void EndOverdue();
  void Remove(HttpRequest* request);  // takes an aborted request out of the transport

  // The platform's transport (desktop/HttpClient.cpp, web/HttpClient.cpp).
  void OpenTransport();
  void CloseTransport();
  bool StartTransfer(HttpRequest& request);  // false, with the request failed, when it cannot start
  void StopTransfer(HttpRequest& request);   // detaches a transfer still in flight
  void CompleteFinished();
  void Settle();

  void* _multi = nullptr;  // CURLM on the desktop; unused in the browser
  Clock _clock;
  bool _settle = false;
  std::unordered_map<HttpRequest*, InFlight> _inFlight;
};

}  // namespace engine::net
