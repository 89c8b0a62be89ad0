#pragma once
// Shared fixture of the backend client tests: a virtual-clock runtime that pumps HTTP, a fresh
// in-memory settings store, a clean facade, captured logs and helpers to talk to gm-dev-server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/TavGm.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/LogCapture.h"

namespace backend_test {

// The development defaults of assets/backend/gm-config.json, which gm-dev-server accepts.
inline constexpr int DevGameId = 1001;
inline constexpr const char* DevSecret = "dev-secret-change-me";

class BackendTest : public ::testing::Test {
 protected:
  BackendTest();
  ~BackendTest() override;

  // Points the client at a base URL (…/tracker).
  static void UseTrackerUrl(const std::string& url);
  static std::string TrackerUrlOf(const testing_support::DevServerProcess& server) { return server.Url("/tracker"); }

  // Steps frames until the condition holds or the virtual time limit passes. While a transfer is
  // in flight the virtual clock follows real time: the answer takes real time to come, and its
  // time-out, on the virtual clock, must not pass before it does. Otherwise the clock jumps ahead,
  // so timed waits of the client cost no real time. (A held transfer: RunForWhileHeld.)
  bool RunUntil(const std::function<bool()>& condition, double virtualSecondsLimit);

  // Requests that gm-dev-server holds until the test releases them (its "hold" fault): the way to
  // keep a request in flight for as long as a test needs, at no cost in real time.
  static void Hold(const testing_support::DevServerProcess& server, const std::string& endpoint, int count = 1);
  static void Release(const testing_support::DevServerProcess& server, const std::string& endpoint);
  // Steps frames of zero length (the virtual clock stands still while transfers move) until the
  // server holds `count` requests of the endpoint; false after 5 s of real time.
  bool AwaitHeld(const testing_support::DevServerProcess& server, const std::string& endpoint, int count = 1);
  // Steps `virtualSeconds` in 10 ms frames without waiting for real time. Only for when every
  // transfer in flight is held: nothing can be answered meanwhile, so only the client's own
  // clocks move (time-outs, retry timers, intervals).
  void RunForWhileHeld(double virtualSeconds);
  // The virtual clock: real seconds since the runtime started. Unlike unscaled time they pass in
  // the background too, so waits and limits measured on it end while the application is paused.
  static double Now();
  // With a request of `endpoint` held at the server, steps virtual time to 10 ms before `seconds`
  // after the send (expecting givenUp() still false) and 10 ms past it (expecting it true).
  void ExpectGivesUpAfter(const testing_support::DevServerProcess& server, const std::string& endpoint, double seconds,
                          const std::function<bool()>& givenUp);
  // With nothing in flight, the next request leaves `seconds` from now: not 10 ms before, and
  // within the 50 ms after (a keyed or fresh routine may add a frame or two). The server must
  // hold that request, or it may be answered, and so no longer in flight, by the time of the look.
  void ExpectSentAgainAfter(double seconds);
  static std::size_t InFlight();  // requests of the shared client not done yet

  // A blocking POST for test set-up (fault control, stats), outside the client.
  static nlohmann::json PostNow(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields);
  static nlohmann::json Stats(const testing_support::DevServerProcess& server);
  static void Control(const testing_support::DevServerProcess& server,
                      const std::vector<std::pair<std::string, std::string>>& fields);

  // Records each status change with the virtual time it happened at.
  struct StatusChange {
    TarvoGM::TavGm::InitializationStatus status;
    double virtualSeconds;
  };
  std::vector<StatusChange> statusChanges;

  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};

 private:
  std::unique_ptr<engine::SettingsStore> _previousSettings;
};

}  // namespace backend_test
