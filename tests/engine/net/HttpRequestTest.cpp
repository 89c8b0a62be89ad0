/*
 * Runs the HTTP client over real sockets on this machine and checks both what goes on the wire and
 * what the request reports back. A test usually starts a LoopbackServer or a TestPort, hands a
 * request to a client and calls Update until the request is done. Exact time-outs are tested with
 * a clock that the test sets by hand, while real time bounds the polling loops. The last tests
 * attach the shared client to a Runtime, whose steps then take the place of the Update calls.
 */
#include "engine/net/HttpRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"

using engine::net::HttpClient;
using engine::net::HttpForm;
using engine::net::HttpRequest;
using net_test::CannedAnswer;
using net_test::LoopbackServer;
using net_test::ReceivedRequest;
using net_test::Reply;
using namespace std::chrono_literals;

namespace {

// Each test gets a client of its own, so InFlightCount never includes another test's requests. The
// stderr switch lies outside the fixture, which is why TearDown has to turn it back on for the
// tests that follow.
class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::SetStderrEnabled(false); }
  void TearDown() override { engine::log::SetStderrEnabled(true); }

  // Polls the way the frame loop does, but every millisecond, within a hard bound.
  bool Pump(const HttpRequest& request, std::chrono::milliseconds limit = 5s) {
    // A steady clock does not jump when the system time is set, so the bound holds.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
      client.Update();
      std::this_thread::sleep_for(1ms);
    }
    // Asks the request again, so that running into the limit returns false and fails the caller's
    // assertion.
    return request.IsDone();
  }

  // A refused Send fails the test through EXPECT_TRUE, but the request is still returned and the
  // test goes on. A time-out of 0 means that the request waits without limit.
  std::shared_ptr<HttpRequest> Send(const std::string& url, HttpForm form = {}, double timeoutSeconds = 5.0) {
    auto request = HttpRequest::Post(url, std::move(form));
    request->SetTimeoutSeconds(timeoutSeconds);
    EXPECT_TRUE(client.Send(request));
    return request;
  }

  HttpClient client;
};

HttpForm CommonForm() {
  HttpForm form;
  form.Add("clientApiVersion", "1.2");
  // The space and the ampersand make missing escapes visible: this value has to travel as s+e%26c,
  // or the server would see a different body.
  form.Add("secretKey", "s e&c");
  form.Add("gameId", "7");
  return form;
}

// A TCP port of this machine held open for one test: bound only (connections are refused), or
// also listening without ever accepting (the kernel completes connections, so a test can see
// whether a client sent anything after connecting).
class TestPort {
 public:
  enum class Mode { RefuseOnLoopback, ListenEverywhere };
  explicit TestPort(Mode mode) {
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The listening mode needs every interface because its test connects to a non-loopback address
    // of this machine, which a socket bound to loopback would not accept.
    address.sin_addr.s_addr = htonl(mode == Mode::RefuseOnLoopback ? INADDR_LOOPBACK : INADDR_ANY);
    // The port in the address is still 0, so the system picks a free one. getsockname reads it
    // back below, in network byte order.
    bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    if (mode == Mode::ListenEverywhere) listen(_fd, 4);
    socklen_t length = sizeof(address);
    getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
  }
  ~TestPort() { close(_fd); }
  int Port() const { return _port; }
  // The bytes a waiting connection carries, or -1 when none was made.
  long BytesReceived() const {
    const int connection = accept4(_fd, nullptr, nullptr, SOCK_NONBLOCK);
    if (connection < 0) return -1;
    char buffer[4096];
    const long bytes = recv(connection, buffer, sizeof buffer, 0);
    close(connection);
    // With nothing to read, recv on this non-blocking connection fails instead of waiting, and
    // that counts as 0 bytes. A single read is made, so the result is at most 4096.
    return bytes < 0 ? 0 : bytes;
  }

 private:
  int _fd = -1;
  int _port = 0;
};

// An IPv4 address of this machine that is not loopback, empty when there is none.
std::string NonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  for (ifaddrs* entry = list; entry != nullptr && found.empty(); entry = entry->ifa_next) {
    // An interface may have no address at all, so the pointer is checked before the family is
    // read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
    if (!HttpRequest::IsLoopbackAddress(text)) found = text;
  }
  // The list has to be freed by the caller of getifaddrs. The text in found is a copy and outlives
  // it.
  freeifaddrs(list);
  return found;
}

}  // namespace

TEST(HttpRequestPeer, LoopbackAddressesAreTheLoopbackInterfaceOnly) {
  // The whole 127.x.x.x range counts, and so does an IPv4 loopback address mapped into IPv6.
  for (const char* address : {"127.0.0.1", "127.8.9.10", "::1", "::ffff:127.0.0.1"})
    EXPECT_TRUE(HttpRequest::IsLoopbackAddress(address)) << address;
  for (const char* address : {"87.0.0.1", "0.0.0.0", "128.0.0.1", "::", "::ffff:10.0.0.1", "fe80::1", "localhost", ""})
    EXPECT_FALSE(HttpRequest::IsLoopbackAddress(address)) << address;
}

TEST_F(HttpRequestTest, PlainHttpToAnotherMachineIsRefusedBeforeAByteIsSent) {
  const std::string address = NonLoopbackAddress();
  if (address.empty()) GTEST_SKIP() << "this machine has no non-loopback IPv4 address";
  // The port has to complete connections. If it refused them, the request would fail either way
  // and the test could not tell whether the client held the form back.
  TestPort listener(TestPort::Mode::ListenEverywhere);
  auto request =
      Send("http://" + address + ":" + std::to_string(listener.Port()) + "/tracker/initialize", CommonForm());
  ASSERT_TRUE(Pump(*request));
  EXPECT_FALSE(request->IsTransportOk());
  EXPECT_NE(request->Error().find("plain http goes only to this machine"), std::string::npos) << request->Error();
  EXPECT_EQ(listener.BytesReceived(), 0) << "connected, but nothing of the form may have left";
}

TEST_F(HttpRequestTest, SendsTheFormWithContentLengthAndWithoutExpectOrChunking) {
  LoopbackServer server([](const ReceivedRequest&) { return Reply(200, "ok"); });
  ASSERT_TRUE(server.IsRunning());
  HttpForm big = CommonForm();
  big.Add("sessionData", std::string(1536 * 1024, 'x'));  // above curl's own 100-continue threshold
  struct Case {
    const char* label;
    HttpForm form;
  };
  for (const Case& c : {Case{"small", CommonForm()}, Case{"1.5 MiB", big}}) {
    auto request = Send(server.Url("/tracker/initialize"), c.form);
    ASSERT_TRUE(Pump(*request)) << c.label;
    ASSERT_TRUE(request->IsTransportOk()) << c.label << ": " << request->Error();
    // The server records a request before it answers, so once the request is done its record is
    // the last one in the list.
    ReceivedRequest seen = server.Requests().back();
    EXPECT_EQ(seen.method, "POST") << c.label;
    EXPECT_EQ(seen.path, "/tracker/initialize") << c.label;
    EXPECT_EQ(seen.body, c.form.Encode()) << c.label;
    // Indexing a missing header yields an empty string, so a request without the header fails this
    // comparison.
    EXPECT_EQ(seen.headers["content-length"], std::to_string(seen.body.size())) << c.label;
    EXPECT_FALSE(seen.HasHeader("transfer-encoding")) << c.label;
    EXPECT_FALSE(seen.HasHeader("expect")) << c.label;
    // Searching backwards from position 0 can match only at the start, so parameters after the
    // media type are accepted.
    EXPECT_EQ(seen.headers["content-type"].rfind("application/x-www-form-urlencoded", 0), 0u) << c.label;
  }
  // The first record is the small form, whose exact text is short enough to spell out.
  EXPECT_EQ(server.Requests().front().body, "clientApiVersion=1.2&secretKey=s+e%26c&gameId=7");
}

TEST_F(HttpRequestTest, ReportsStatusAndBodyOfEveryAnswer) {
  struct Case {
    unsigned status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {200, R"({"ServerReturnCode":0})"}, {201, "created"}, {404, "no such endpoint"}, {500, ""}, {503, "busy"}};
  for (const Case& c : cases) {
    // The handler reads c by reference on a server thread. The server is destroyed at the end of
    // each round, while c still exists.
    LoopbackServer server([&](const ReceivedRequest&) { return Reply(c.status, c.body); });
    auto request = Send(server.Url("/x"));
    ASSERT_TRUE(Pump(*request)) << c.status;
    // An answer such as 404 or 500 is still a completed exchange: the transport is fine, Error
    // stays empty and only the status tells of the failure.
    EXPECT_TRUE(request->IsTransportOk()) << c.status;
    EXPECT_EQ(request->StatusCode(), static_cast<long>(c.status));
    EXPECT_EQ(request->Text(), c.body) << c.status;
    EXPECT_EQ(request->Error(), "") << c.status;
  }
}

TEST_F(HttpRequestTest, RedirectIsReportedAndNotFollowed) {
  LoopbackServer server([](const ReceivedRequest& seen) {
    // The Location leads back to this server, so a client that followed it would leave
    // "/elsewhere" among the recorded paths.
    if (seen.path == "/moved") return CannedAnswer{302, "see other", {{"Location", "/elsewhere"}}};
    return Reply(200, "followed");
  });
  auto request = Send(server.Url("/moved"), CommonForm());
  ASSERT_TRUE(Pump(*request));
  EXPECT_EQ(request->StatusCode(), 302);
  EXPECT_EQ(request->Text(), "see other");
  // A followed redirect would reach the server before this sentinel does.
  auto sentinel = Send(server.Url("/sentinel"));
  ASSERT_TRUE(Pump(*sentinel));
  std::vector<std::string> paths;
  for (const ReceivedRequest& seen : server.Requests()) paths.push_back(seen.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/moved", "/sentinel"})) << "the form must not be re-sent to the Location";
}

// The server holds "/held" until it stops; everything else is answered at once.
CannedAnswer HoldingServer(const ReceivedRequest& seen) {
  // The 60 s wait is far longer than the 5 s polling bounds, so "/held" gets no answer while a
  // test looks at it. Stopping the server cuts the wait short.
  return CannedAnswer{200, "answered", {}, seen.path == "/held" ? 60000 : 0};
}

// Sets a manual clock, lets the client look at its requests, and tells whether `request` is done.
bool DoneAt(HttpClient& client, double& clock, double seconds, const HttpRequest& request) {
  // The clock moves before Update, so a single call has to notice a time-out that has just been
  // reached.
  clock = seconds;
  client.Update();
  return request.IsDone();
}

TEST_F(HttpRequestTest, TimeOutIsMeasuredOnTheClientsClock) {
  LoopbackServer server(HoldingServer);
  // Declared before the client, whose clock function refers to it, so it is destroyed after the
  // client.
  double now = 100.0;
  HttpClient manual([&now] { return now; });
  auto send = [&](const std::string& path, double timeoutSeconds) {
    auto request = HttpRequest::Post(server.Url(path), {});
    request->SetTimeoutSeconds(timeoutSeconds);
    EXPECT_TRUE(manual.Send(request));
    return request;
  };
  auto held = send("/held", 5.0);
  auto untimed = send("/held", 0.0);
  // The clock stands still, so even a 1 ms time-out leaves room for a real answer.
  auto answered = send("/ok", 0.001);
  const auto end = std::chrono::steady_clock::now() + 5s;
  // The answer comes over a real socket and needs real time, while the client's own clock stays at
  // 100.
  while (!answered->IsDone() && std::chrono::steady_clock::now() < end) {
    manual.Update();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(answered->IsTransportOk()) << answered->Error();
  EXPECT_EQ(answered->Text(), "answered");

  // Sent at 100 with a 5 s time-out, the request is due at 105. It must still wait at 104.999 and
  // be over at exactly 105.
  EXPECT_FALSE(DoneAt(manual, now, 104.999, *held));
  ASSERT_TRUE(DoneAt(manual, now, 105.0, *held));
  EXPECT_FALSE(held->IsTransportOk());
  // A timed-out request shows no part of an answer: its status is 0 and its text is empty.
  EXPECT_EQ(held->StatusCode(), 0);
  EXPECT_EQ(held->Text(), "");
  EXPECT_EQ(held->Error(), "Operation timed out after 5000 milliseconds");

  EXPECT_FALSE(DoneAt(manual, now, 1e9, *untimed)) << "a request without a time-out waits as long as it takes";
  // The other two requests have ended, so the untimed one is all that is left.
  EXPECT_EQ(manual.InFlightCount(), 1u);
}

TEST_F(HttpRequestTest, ANewClockKeepsTheTimeLeftOfRequestsInFlight) {
  LoopbackServer server(HoldingServer);
  double first = 10.0;
  double second = 1000.0;
  HttpClient manual([&first] { return first; });
  auto held = HttpRequest::Post(server.Url("/held"), {});
  held->SetTimeoutSeconds(5.0);
  ASSERT_TRUE(manual.Send(held));
  first = 12.0;  // 3 s left
  // Sent at 10 with 5 s, the request has used 2 s, and the remaining 3 s must carry over to 1000 +
  // 3 = 1003. If the old due time of 15 were kept, the request would end at the first look at the
  // new clock.
  manual.SetClock([&second] { return second; });
  EXPECT_FALSE(DoneAt(manual, second, 1002.999, *held));
  EXPECT_TRUE(DoneAt(manual, second, 1003.0, *held));
  // The message names the full time-out that was set, not the 3 s carried over.
  EXPECT_EQ(held->Error(), "Operation timed out after 5000 milliseconds");
}

TEST_F(HttpRequestTest, RealClockTimeOutSmokeTestWithWideBounds) {
  LoopbackServer server(HoldingServer);
  auto held = Send(server.Url("/held"), {}, 0.2);
  ASSERT_TRUE(Pump(*held));
  EXPECT_FALSE(held->IsTransportOk());
  EXPECT_NE(held->Error().find("timed out"), std::string::npos) << held->Error();
  // The time-out is 200 ms, so the lower bound leaves 50 ms of slack. The upper one is loose
  // enough for a slow machine but far below the server's 60 s.
  EXPECT_GE(held->Elapsed(), 150ms);
  EXPECT_LT(held->Elapsed(), 4s);
}

TEST_F(HttpRequestTest, RefusedConnectionIsATransportError) {
  // The port stays bound until the test ends, so no other program can start to listen on it and
  // answer.
  TestPort port(TestPort::Mode::RefuseOnLoopback);
  auto request = Send("http://127.0.0.1:" + std::to_string(port.Port()) + "/tracker/initialize", CommonForm());
  ASSERT_TRUE(Pump(*request));
  EXPECT_FALSE(request->IsTransportOk());
  EXPECT_EQ(request->StatusCode(), 0);
  EXPECT_FALSE(request->Error().empty());
}

TEST_F(HttpRequestTest, AnswerOverTheSizeCapFailsWithAClearError) {
  // The path gives the size of the body: "/1001" is answered with 1001 bytes.
  LoopbackServer server(
      [](const ReceivedRequest& seen) { return Reply(200, std::string(std::stoul(seen.path.substr(1)), 'a')); });
  struct Case {
    std::size_t cap;  // 0 = the default cap
    std::size_t bodyBytes;
    bool ok;
  };
  const std::size_t mib = HttpRequest::DefaultMaxBodyBytes;
  // Each cap is tried at its exact size and at one byte more, which shows that a body of just the
  // cap's size is still accepted.
  for (const Case& c : {Case{1000, 1000, true}, Case{1000, 1001, false}, Case{0, mib, true}, Case{0, mib + 1, false}}) {
    auto request = HttpRequest::Post(server.Url("/" + std::to_string(c.bodyBytes)), {});
    // Rows with 0 leave the cap unset, so they test the default itself.
    if (c.cap != 0) request->SetMaxBodyBytes(c.cap);
    ASSERT_TRUE(client.Send(request));
    ASSERT_TRUE(Pump(*request)) << c.bodyBytes;
    EXPECT_EQ(request->IsTransportOk(), c.ok) << c.bodyBytes;
    if (c.ok) {
      EXPECT_EQ(request->Text().size(), c.bodyBytes);
    } else {
      std::size_t cap = c.cap != 0 ? c.cap : mib;
      EXPECT_EQ(request->Error(), "Response body exceeds the limit of " + std::to_string(cap) + " bytes");
      EXPECT_EQ(request->StatusCode(), 0) << "a truncated answer must not read as status 200";
      EXPECT_EQ(request->Text(), "");
    }
  }
}

TEST_F(HttpRequestTest, AbortEndsTheRequestAtOnce) {
  LoopbackServer server([](const ReceivedRequest&) { return CannedAnswer{200, "late", {}, 3000}; });
  auto request = Send(server.Url("/slow"));
  // Gives the transfer at least 50 ms to get under way, so that the abort meets an active request
  // whose answer is still seconds off.
  for (int i = 0; i < 50; ++i) {
    client.Update();
    std::this_thread::sleep_for(1ms);
  }
  request->Abort();
  // No Update comes in between: Abort itself has to finish the request and take it out of the
  // client's count.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "Request aborted");
  EXPECT_EQ(client.InFlightCount(), 0u);
  // The client has to cope with an Update after one of its requests was aborted.
  client.Update();

  auto unsent = HttpRequest::Post(server.Url("/slow"), {});
  unsent->Abort();
  EXPECT_TRUE(unsent->IsDone());
  EXPECT_FALSE(client.Send(unsent)) << "an aborted request cannot be sent any more";
}

TEST_F(HttpRequestTest, ARequestIsSentOnceOnly) {
  LoopbackServer server([](const ReceivedRequest&) { return Reply(200, "ok"); });
  auto request = Send(server.Url("/x"));
  // The second Send comes while the first is in flight. It must be refused without disturbing the
  // first, which then completes normally.
  EXPECT_FALSE(client.Send(request));
  ASSERT_TRUE(Pump(*request));
  EXPECT_TRUE(request->IsTransportOk());
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpRequestTest, DroppedRequestIsStillDelivered) {
  LoopbackServer server([](const ReceivedRequest&) { return Reply(200, "ok"); });
  // The returned pointer is dropped at once, so the client must keep the request alive itself. The
  // test can then follow it only through InFlightCount.
  Send(server.Url("/tracker/updateSession"), CommonForm());
  auto end = std::chrono::steady_clock::now() + 5s;
  while (client.InFlightCount() > 0 && std::chrono::steady_clock::now() < end) {
    client.Update();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/tracker/updateSession");
}

TEST_F(HttpRequestTest, FlushDeliversWhatIsInFlightWithinItsBound) {
  LoopbackServer server([](const ReceivedRequest& request) {
    CannedAnswer answer = Reply(200, "ok");
    if (request.path == "/slow") answer.delayMs = 3000;
    return answer;
  });
  // Without a time-out of its own the request can be limited only by the bound given to Flush.
  auto quick = Send(server.Url("/quick"), CommonForm(), 0.0);
  // Flush returns how many requests are still unfinished, so 0 means that the answer has arrived
  // without any call to Update here.
  EXPECT_EQ(client.Flush(5.0), 0u);
  EXPECT_TRUE(quick->IsTransportOk()) << quick->Error();

  // The slow answer is 3 s away: a flush that waited past its bound would have received it.
  auto slow = Send(server.Url("/slow"), CommonForm(), 0.0);
  EXPECT_EQ(client.Flush(0.3), 1u) << "the bound holds";
  // Reaching the bound must leave the request in flight, not end it.
  EXPECT_FALSE(slow->IsDone());
}

TEST_F(HttpRequestTest, DestroyingTheClientEndsRequestsInFlight) {
  LoopbackServer server([](const ReceivedRequest&) { return CannedAnswer{200, "late", {}, 3000}; });
  // Held by pointer so that the client can be destroyed in mid-test while the request lives on.
  auto owned = std::make_unique<HttpClient>();
  auto request = HttpRequest::Post(server.Url("/slow"), CommonForm());
  ASSERT_TRUE(owned->Send(request));
  for (int i = 0; i < 20; ++i) {
    owned->Update();
    std::this_thread::sleep_for(1ms);
  }
  // The destructor has to finish the request. Otherwise it would stay undone for good, with no
  // client left to update it.
  owned.reset();
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->IsTransportOk());
  EXPECT_EQ(request->Error(), "Request aborted: HTTP client shut down");
  request->Abort();  // harmless after the client is gone
}

namespace {

TEST(HttpClientFrameLoop, AttachedRuntimeDeliversAnswersWithoutAnyonePolling) {
  // This test has no fixture, so it switches stderr logging off and on by itself.
  engine::log::SetStderrEnabled(false);
  LoopbackServer server([](const ReceivedRequest&) { return Reply(200, "pumped"); });
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  // From here on the runtime's steps drive the shared client, and the test never calls Update.
  HttpClient::AttachToFrameLoop(runtime);
  auto request = HttpRequest::Post(server.Url("/x"), CommonForm());
  request->SetTimeoutSeconds(5.0);
  ASSERT_TRUE(HttpClient::Shared().Send(request));
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
    runtime.Step(0.001);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Text(), "pumped");
  engine::log::SetStderrEnabled(true);
}

TEST(HttpClientFrameLoop, TimeOutsRunOnTheRuntimesRealTime) {
  engine::log::SetStderrEnabled(false);
  LoopbackServer server(HoldingServer);
  // Game time stands still in both cases, and in the background unscaled time too; a request
  // sent as the application went to the background must still end there.
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "in the background" : "time scale 0");
    engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
    // Has to be repeated for each runtime, because the shared client goes away with the one it was
    // attached to.
    HttpClient::AttachToFrameLoop(runtime);
    engine::Time::SetTimeScale(0);
    runtime.SetApplicationPaused(paused);
    auto held = HttpRequest::Post(server.Url("/held"), CommonForm());
    held->SetTimeoutSeconds(5.0);
    ASSERT_TRUE(HttpClient::Shared().Send(held));
    // 49 steps of 0.1 s make 4.9 s, just short of the 5 s time-out, and two more make 5.1 s. Going
    // past the limit instead of landing on it keeps rounding of 0.1 out of the result.
    runtime.StepFrames(49, 0.1);
    EXPECT_FALSE(held->IsDone());
    runtime.StepFrames(2, 0.1);
    ASSERT_TRUE(held->IsDone());
    EXPECT_NE(held->Error().find("timed out"), std::string::npos) << held->Error();
  }
  // The shared client went with the runtime; a client of its own runs on the real clock, where a
  // long time-out is not over.
  HttpClient own;
  auto later = HttpRequest::Post(server.Url("/held"), CommonForm());
  later->SetTimeoutSeconds(60.0);
  ASSERT_TRUE(own.Send(later));
  own.Update();
  EXPECT_FALSE(later->IsDone());
  later->Abort();
  engine::log::SetStderrEnabled(true);
}

}  // namespace
