#pragma once
// engine/net/HttpRequest.h — one URL-encoded form POST, awaited by polling once per frame.
//
// Life of a request: create it with Post(), set its time-out, hand it to HttpClient::Send(), then
// poll IsDone() once per frame and read the outcome. The client holds the request while it is in
// flight, so a sender that does not care about the answer may drop its pointer at once; the
// request is still sent.
//
// Design decisions:
//  - The body always goes out with a Content-Length and without "Expect: 100-continue": some
//    servers and proxies in front of the backend mishandle both chunked bodies and the handshake.
//  - Redirects are reported, never followed: re-sending a form that carries the secret key to
//    wherever a Location header points would leak it.
//  - Server certificates are always verified; there is deliberately no switch to turn that off.
//  - Plain http goes only to this machine. The address is judged after the connection is made and
//    before a byte of the request is sent (the address curl really connected to, whatever the URL
//    text looked like), so no spelling of a host name can carry a form to another machine.
//  - StatusCode() is 0 unless an answer arrived in full. A time-out, a refused connection, an
//    answer over the size cap or an abort therefore never looks like "status 200".
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/HttpForm.h"

namespace engine::net {

class HttpClient;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  static constexpr std::size_t DefaultMaxBodyBytes = 1024 * 1024;  // answers above this fail

  static std::shared_ptr<HttpRequest> Post(std::string url, HttpForm form);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Both setters only take effect before Send(). A time-out of 0 or less means none; the client
  // that sends the request measures it on its clock (HttpClient.h).
  void SetTimeoutSeconds(double seconds) { _timeoutSeconds = seconds; }
  void SetMaxBodyBytes(std::size_t bytes) { _maxBodyBytes = bytes; }

  const std::string& Url() const { return _url; }
  const HttpForm& Form() const { return _form; }
  double TimeoutSeconds() const { return _timeoutSeconds; }

  bool IsSent() const { return _sent; }                // Send() was called (even if it then failed)
  bool IsDone() const { return _done; }                // finished, failed or aborted
  bool IsTransportOk() const { return _transportOk; }  // an HTTP answer arrived in full
  long StatusCode() const { return _statusCode; }      // 0 without a complete answer
  const std::string& Text() const { return _body; }    // the answer's body; empty on failure
  const std::string& Error() const { return _error; }  // transport error, empty when none
  // Real time from Send() to completion, for diagnostics.
  std::chrono::steady_clock::duration Elapsed() const { return _finishedAt - _sentAt; }

  // Ends the request now with the error "Request aborted"; does nothing once it is done.
  void Abort();

  // A numeric IPv4 or IPv6 address of this machine's loopback interface (127.0.0.0/8, ::1, or
  // 127.x in IPv4-mapped form).
  static bool IsLoopbackAddress(const char* numericAddress);

 private:
  friend class HttpClient;

  HttpRequest(std::string url, HttpForm form);

  static bool IsPlainHttp(const std::string& url);

  // Called by HttpClient. Shared by both platforms (HttpRequest.cpp):
  void Fail(std::string error, bool logIt = true);  // ends the request without an answer
  void Succeed(long statusCode);                    // ends it with the answer in _body
  // The platform's transfer (desktop/HttpRequest.cpp on curl, web/HttpRequest.cpp on fetch):
  void* Begin(HttpClient* client);  // creates and starts the transfer; nullptr on failure
  void Complete(int outcome);       // the transfer ended (curl's code, or the fetch's status)
  void ReleaseTransfer();

  // curl's callbacks (desktop only).
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnConnected(void* self, char* peerAddress, char* localAddress, int peerPort, int localPort);

  std::string _url;
  HttpForm _form;
  std::string _encodedBody;  // must outlive the transfer: curl does not copy it
  double _timeoutSeconds = 0.0;
  std::size_t _maxBodyBytes = DefaultMaxBodyBytes;

  HttpClient* _client = nullptr;  // set while in flight
  void* _easy = nullptr;          // CURL easy handle or emscripten_fetch_t while in flight
  void* _headers = nullptr;       // curl_slist of extra headers
  char _curlError[256] = {};      // curl's detailed error text
  bool _bodyTooLarge = false;
  std::string _refusedPeer;  // the non-loopback address a plain http request reached

  bool _sent = false;
  bool _done = false;
  bool _transportOk = false;
  long _statusCode = 0;
  std::string _body;
  std::string _error;
  std::chrono::steady_clock::time_point _sentAt{};
  std::chrono::steady_clock::time_point _finishedAt{};
};

}  // namespace engine::net
