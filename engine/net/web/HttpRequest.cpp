// HttpRequest in the browser, on emscripten_fetch. What differs from the desktop transfer:
//  - The browser follows redirects itself and gives no way to refuse them; the status is the final
//    answer's.
//  - The browser does not say which address it connected to, so "plain http only to this machine"
//    is judged on the URL's host: a numeric loopback address or "localhost".
//  - A status of 0 is the browser's "no answer" (network error, refused connection, CORS refusal).
#include "engine/net/HttpRequest.h"

#include <arpa/inet.h>
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <fmt/format.h>
#include <strings.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace engine::net {
namespace {

constexpr const char* AbortedError = "Request aborted";

bool IsPlainHttp(const std::string& url) { return url.size() >= 7 && strncasecmp(url.c_str(), "http://", 7) == 0; }

constexpr unsigned short FetchDone = 4;  // XMLHttpRequest's readyState DONE

// The host of an http:// URL, without brackets or port.
std::string HostOf(const std::string& url) {
  const std::size_t start = 7;
  std::size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string authority = url.substr(start, end - start);
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

bool IsLoopbackHost(const std::string& host) {
  return strcasecmp(host.c_str(), "localhost") == 0 || HttpRequest::IsLoopbackAddress(host.c_str());
}

emscripten_fetch_t* StartFetch(const std::string& url, const std::string& body) {
  static const char* const headers[] = {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8", nullptr};
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "POST");
  // REPLACE: straight to the network. Without it emscripten first looks the URL up in its
  // IndexedDB download cache, and a fetch closed during that look-up is still sent afterwards,
  // out of freed memory.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.requestHeaders = headers;
  attr.requestData = body.data();
  attr.requestDataSize = body.size();
  // No attr.timeoutMSecs: the client ends overdue requests against its own clock.
  return emscripten_fetch(&attr, url.c_str());
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, HttpForm form) {
  return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), std::move(form)));
}

HttpRequest::HttpRequest(std::string url, HttpForm form) : _url(std::move(url)), _form(std::move(form)) {}

HttpRequest::~HttpRequest() {
  if (_client != nullptr) _client->Remove(this);
  ReleaseTransfer();
}

void HttpRequest::Abort() {
  if (_done) return;
  auto self = weak_from_this().lock();
  if (_client != nullptr) _client->Remove(this);
  Fail(AbortedError);
}

void* HttpRequest::Begin(HttpClient* client) {
  _sent = true;
  _sentAt = std::chrono::steady_clock::now();
  if (IsPlainHttp(_url) && !IsLoopbackHost(HostOf(_url))) {
    Fail(fmt::format("Refused to send a plain http request to {0}: plain http goes only to this machine", _url));
    return nullptr;
  }
  _encodedBody = _form.Encode();
  _easy = StartFetch(_url, _encodedBody);
  if (_easy == nullptr) {
    Fail(fmt::format("Cannot start the HTTP transfer to {0}", _url));
    return nullptr;
  }
  _client = client;
  return _easy;
}

// Not called in the browser: the fetch holds the whole answer when it is done.
std::size_t HttpRequest::OnBody(char*, std::size_t, std::size_t, void*) { return 0; }
int HttpRequest::OnConnected(void*, char*, char*, int, int) { return 0; }

bool HttpRequest::IsLoopbackAddress(const char* numericAddress) {
  in_addr v4{};
  if (inet_pton(AF_INET, numericAddress, &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, numericAddress, &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

void HttpRequest::Complete(int status) {
  _client = nullptr;
  const auto* fetch = static_cast<const emscripten_fetch_t*>(_easy);
  if (status == 0) {
    Fail(fmt::format("No answer from {0} (network error or refused by the browser)", _url));
    return;
  }
  if (fetch->numBytes > _maxBodyBytes) {
    Fail(fmt::format("Response body exceeds the limit of {0} bytes", _maxBodyBytes));
    return;
  }
  _body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  _statusCode = status;
  _transportOk = true;
  _done = true;
  _finishedAt = std::chrono::steady_clock::now();
  ReleaseTransfer();
}

void HttpRequest::Fail(std::string error, bool logIt) {
  _client = nullptr;
  _error = std::move(error);
  _statusCode = 0;
  _transportOk = false;
  _body.clear();
  _done = true;
  _sent = true;
  _finishedAt = std::chrono::steady_clock::now();
  if (_sentAt == std::chrono::steady_clock::time_point{}) _sentAt = _finishedAt;
  ReleaseTransfer();
  if (logIt) log::Warning(fmt::format("HTTP POST to {0} failed: {1}", _url, _error));
}

// emscripten_fetch_close() frees the fetch but leaves its XMLHttpRequest running, and that
// request's handlers go on writing its progress and answer into the freed memory, so the heap
// would break somewhere else, later. A fetch still in flight is therefore stopped in the page, its
// handlers gone, before it is closed.
void HttpRequest::ReleaseTransfer() {
  auto* fetch = static_cast<emscripten_fetch_t*>(_easy);
  _easy = nullptr;
  if (fetch == nullptr) return;
  if (fetch->readyState != FetchDone) {
    // clang-format off
    EM_ASM({
      const xhr = Fetch.xhrs[$0 - 1];  // a fetch's id is its place in Fetch.xhrs, from 1
      if (!xhr) return;
      xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
      xhr.abort();
    }, fetch->id);
    // clang-format on
  }
  emscripten_fetch_close(fetch);
}

}  // namespace engine::net
