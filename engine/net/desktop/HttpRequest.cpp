// HttpRequest's transfer on the desktop: a curl easy handle, run by HttpClient's multi handle.
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include "engine/net/HttpClient.h"

namespace engine::net {
namespace {

// The header list and error buffer are kept by pointer, like the body, so all three must last as
// long as the transfer. The URL is copied by curl.
bool SetupTransfer(CURL* easy, HttpRequest& request, const std::string& body, curl_slist* headers, char* errorBuffer) {
  bool ok = true;
  // Remembers the first failure while still making the later calls, so one check at the end covers
  // all the options.
  auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
  set(curl_easy_setopt(easy, CURLOPT_URL, request.Url().c_str()));
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
  set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data()));
  set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
  set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers));
  set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
  // Signals would interrupt the game's own threads; the threaded resolver needs none.
  set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer));
  // No CURLOPT_TIMEOUT_MS: the client ends overdue requests against its own clock.
  return ok;
}

}  // namespace

// Runs once per request, from StartTransfer, and leaves the handle ready but not yet running. A
// failure at any step goes through Fail, so the request is already done when nullptr is returned.
void* HttpRequest::Begin(HttpClient* client) {
  _sent = true;
  _sentAt = std::chrono::steady_clock::now();
  _encodedBody = _form.Encode();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    Fail("Cannot create an HTTP transfer");
    return nullptr;
  }
  // Stored at once, so that a Fail further down releases the handle; the same holds for the header
  // list.
  _easy = easy;
  // An empty "Expect:" stops curl from adding "Expect: 100-continue" for large bodies.
  auto* headers = curl_slist_append(nullptr, "Expect:");
  headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
  _headers = headers;
  bool ok = SetupTransfer(easy, *this, _encodedBody, headers, _curlError);
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK;
  // An https request gets no address check and may reach any host.
  if (IsPlainHttp(_url)) {
    ok = ok && curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpRequest::OnConnected) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PREREQDATA, this) == CURLE_OK;
  }
  if (!ok) {
    Fail(fmt::format("Cannot set up the HTTP transfer to {0}", _url));
    return nullptr;
  }
  // Set last, so a request whose set-up failed never points at a client.
  _client = client;
  return easy;
}

std::size_t HttpRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* request = static_cast<HttpRequest*>(self);
  std::size_t bytes = size * count;
  // The limit itself is allowed: with a cap of 1000 and 900 bytes held, a chunk of 100 is kept and
  // one of 101 ends the transfer.
  if (request->_body.size() + bytes > request->_maxBodyBytes) {
    request->_bodyTooLarge = true;
    return 0;  // makes curl end the transfer with a write error
  }
  request->_body.append(data, bytes);
  return bytes;
}

int HttpRequest::OnConnected(void* self, char* peerAddress, char* /*localAddress*/, int /*peerPort*/,
                             int /*localPort*/) {
  if (IsLoopbackAddress(peerAddress)) return CURL_PREREQFUNC_OK;
  // Kept for Complete, which names this address in the error.
  static_cast<HttpRequest*>(self)->_refusedPeer = peerAddress;
  return CURL_PREREQFUNC_ABORT;
}

// The callbacks' own reasons are tested before curl's code, because curl reports both only as a
// general abort or write error.
void HttpRequest::Complete(int curlCode) {
  _client = nullptr;
  if (!_refusedPeer.empty()) {
    Fail(fmt::format("Refused to send a plain http request to {0} ({1}): plain http goes only to this machine", _url,
                     _refusedPeer));
    return;
  }
  if (_bodyTooLarge) {
    Fail(fmt::format("Response body exceeds the limit of {0} bytes", _maxBodyBytes));
    return;
  }
  if (curlCode != CURLE_OK) {
    // curl may leave the error buffer empty, in which case the code's standard text is used.
    std::string detail = _curlError[0] != '\0' ? _curlError : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    Fail(std::move(detail));
    return;
  }
  long status = 0;
  // Read before Succeed, which frees the handle. Any status counts as success here, so a 404 also
  // ends with IsTransportOk() true.
  curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_RESPONSE_CODE, &status);
  Succeed(status);
}

// Can be called repeatedly, since the pointers are cleared: Succeed or Fail calls it first and the
// destructor again. The handle goes before the header list it refers to.
void HttpRequest::ReleaseTransfer() {
  if (_easy != nullptr) curl_easy_cleanup(static_cast<CURL*>(_easy));
  if (_headers != nullptr) curl_slist_free_all(static_cast<curl_slist*>(_headers));
  _easy = nullptr;
  _headers = nullptr;
}

}  // namespace engine::net
