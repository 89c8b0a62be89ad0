/*
 * Holds the platform-independent ends of a request: creation, abort, and the two final states,
 * success and failure. Both final states detach the request from its client, stamp the finish time
 * and release the transfer.
 */
#include "engine/net/HttpRequest.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <strings.h>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace engine::net {
namespace {

constexpr const char* AbortedError = "Request aborted";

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
  // Removing from the client drops the client's reference; keep the object alive meanwhile.
  auto self = weak_from_this().lock();
  // Remove comes before Fail because the transfer must leave the client before ReleaseTransfer
  // frees it.
  if (_client != nullptr) _client->Remove(this);
  Fail(AbortedError);
}

bool HttpRequest::IsPlainHttp(const std::string& url) {
  return url.size() >= 7 && strncasecmp(url.c_str(), "http://", 7) == 0;
}

bool HttpRequest::IsLoopbackAddress(const char* numericAddress) {
  in_addr v4{};
  if (inet_pton(AF_INET, numericAddress, &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, numericAddress, &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  // A mapped address keeps its IPv4 octets in bytes 12 to 15.
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

void HttpRequest::Succeed(long statusCode) {
  _client = nullptr;
  _statusCode = statusCode;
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
  // A request that failed before its transfer began has no send time; copying the finish time
  // makes Elapsed() zero.
  if (_sentAt == std::chrono::steady_clock::time_point{}) _sentAt = _finishedAt;
  ReleaseTransfer();
  if (logIt) log::Warning(fmt::format("HTTP POST to {0} failed: {1}", _url, _error));
}

}  // namespace engine::net
