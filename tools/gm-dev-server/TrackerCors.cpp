/*
 * Decides which answers carry CORS headers: the path must lie under the tracker prefix and the
 * origin must be a loopback one, otherwise the header list is empty. The checks work on the text
 * of the request alone, with no name lookup.
 */
#include "tools/gm-dev-server/TrackerCors.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace gmdev {
namespace {

bool IsTrackerPath(const std::string& path) { return path.rfind("/tracker/", 0) == 0; }

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr v4{};
  return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

bool IsPort(const std::string& text) {
  return !text.empty() && text.size() <= 5 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool TrackerCors::IsLoopbackOrigin(const std::string& origin) {
  constexpr std::string_view Scheme = "http://";
  if (origin.rfind(Scheme, 0) != 0) return false;
  const std::string authority = origin.substr(Scheme.size());
  // An origin is scheme, host and optional port: nothing after them, no user information.
  if (authority.find_first_of("/?#@") != std::string::npos) return false;
  const std::size_t bracket = authority.rfind(']');
  const std::size_t colon = authority.rfind(':');
  // Colons inside brackets belong to an IPv6 address: in "[::1]" the last colon is at 2, before
  // the bracket at 4, so there is no port; in "[::1]:8080" it is at 5.
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    return IsPort(authority.substr(colon + 1)) && IsLoopbackHost(authority.substr(0, colon));
  }
  return IsLoopbackHost(authority);
}

TrackerCors::Headers TrackerCors::HeadersFor(const DevRequest& request) {
  if (!IsTrackerPath(request.path) || !IsLoopbackOrigin(request.origin)) return {};
  // Vary tells caches that the answer depends on the origin echoed here.
  Headers headers{{"Access-Control-Allow-Origin", request.origin}, {"Vary", "Origin"}};
  if (request.method == "OPTIONS") {
    headers.emplace_back("Access-Control-Allow-Methods", "POST");
    headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
    headers.emplace_back("Access-Control-Max-Age", "600");
  }
  return headers;
}

bool TrackerCors::IsPreflight(const DevRequest& request) {
  return request.method == "OPTIONS" && IsTrackerPath(request.path);
}

}  // namespace gmdev
