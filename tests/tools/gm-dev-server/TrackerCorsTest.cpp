/*
 * Checks the cross-origin rules as plain functions on request values, with no server running. One
 * test covers which origins count as loopback, the next which paths get headers for such an
 * origin, and the last the preflight that a browser sends before a cross-origin POST.
 */
#include "tools/gm-dev-server/TrackerCors.h"

#include <gtest/gtest.h>

using gmdev::DevRequest;
using gmdev::TrackerCors;

namespace {

// Fills the fields by position, and they are strings, so a change in the order of DevRequest's
// fields could compile and still put values in the wrong place.
DevRequest Request(std::string method, std::string path, std::string origin) {
  return DevRequest{std::move(method), std::move(path), "", "127.0.0.1:8787", std::move(origin), ""};
}

// Returns an empty string when the header is absent, which no expected origin equals.
std::string AllowedOrigin(const TrackerCors::Headers& headers) {
  for (const auto& [name, value] : headers)
    if (name == "Access-Control-Allow-Origin") return value;
  return {};
}

}  // namespace

TEST(TrackerCors, OnlyHttpOriginsOnALoopbackHostAreAllowed) {
  struct Case {
    const char* origin;
    bool allowed;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", true},
      {"http://127.1.2.3:1", true},
      {"http://localhost:5000", true},
      {"http://[::1]:8080", true},
      {"http://127.0.0.1", true},
      {"", false},
      {"null", false},
      {"https://127.0.0.1:8080", false},
      {"http://10.0.0.1:8080", false},
      {"http://127.0.0.1.evil.example", false},
      {"http://localhost.evil.example:80", false},
      {"http://evil.example@127.0.0.1:80", false},
      {"http://127.0.0.1:8080/path", false},
      {"http://127.0.0.1:80x", false},
      {"http://[::2]:80", false},
      {"http://128.0.0.1:80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TrackerCors::IsLoopbackOrigin(c.origin), c.allowed) << c.origin;
}

TEST(TrackerCors, TrackerAnswersNameTheLoopbackOriginAndNothingElseDoes) {
  EXPECT_EQ(AllowedOrigin(TrackerCors::HeadersFor(Request("POST", "/tracker/init", "http://127.0.0.1:9000"))),
            "http://127.0.0.1:9000");
  EXPECT_TRUE(TrackerCors::HeadersFor(Request("POST", "/tracker/init", "http://192.168.1.2:9000")).empty());
  // The console and its API stay same-origin.
  EXPECT_TRUE(TrackerCors::HeadersFor(Request("POST", "/console/api/settings", "http://127.0.0.1:9000")).empty());
  EXPECT_TRUE(TrackerCors::HeadersFor(Request("POST", "/_control", "http://127.0.0.1:9000")).empty());
}

TEST(TrackerCors, APreflightToTheTrackerIsAnsweredWithTheMethodAndHeaderAllowed) {
  const DevRequest preflight = Request("OPTIONS", "/tracker/session", "http://localhost:9000");
  ASSERT_TRUE(TrackerCors::IsPreflight(preflight));
  const TrackerCors::Headers headers = TrackerCors::HeadersFor(preflight);
  EXPECT_EQ(AllowedOrigin(headers), "http://localhost:9000");
  bool methods = false, contentType = false;
  for (const auto& [name, value] : headers) {
    // Name and value must match in the same header, while the order of the headers does not
    // matter.
    methods = methods || (name == "Access-Control-Allow-Methods" && value == "POST");
    contentType = contentType || (name == "Access-Control-Allow-Headers" && value == "Content-Type");
  }
  EXPECT_TRUE(methods && contentType);
  // Both conditions count: OPTIONS outside the tracker is no preflight, nor is a POST to it.
  EXPECT_FALSE(TrackerCors::IsPreflight(Request("OPTIONS", "/console", "http://localhost:9000")));
  EXPECT_FALSE(TrackerCors::IsPreflight(Request("POST", "/tracker/session", "http://localhost:9000")));
}
