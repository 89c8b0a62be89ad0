// HttpRequest in the browser, on emscripten_fetch. What differs from the desktop transfer:
//  - The browser follows redirects itself and gives no way to refuse them; the status is the final
//    answer's.
//  - The browser does not say which address it connected to, so "plain http only to this machine"
//    is judged on the URL's host: a numeric loopback address or "localhost".
//  - A status of 0 is the browser's "no answer" (network error, refused connection, CORS refusal).
#include "engine/net/HttpRequest.h"

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <fmt/format.h>
#include <strings.h>

#include <cstring>

#include "engine/net/HttpClient.h"

namespace engine::net {
namespace {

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
  Succeed(status);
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
