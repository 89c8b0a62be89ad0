#pragma once
// Shared fixture of the backend client tests: a virtual-clock runtime that pumps HTTP, a fresh
// in-memory settings store, a clean facade, captured logs and helpers to talk to gm-dev-server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/TavGm.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "tests/gm_dev_server/DevServerProcess.h"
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
  static std::string TrackerUrlOf(const gmdev_test::DevServerProcess& server) { return server.Url("/tracker"); }

  // Steps frames until the condition holds or the virtual time limit passes. While a transfer is
  // in flight the virtual clock follows real time (transfers and their time-outs are real);
  // otherwise it jumps ahead, so timed waits of the client cost no real time.
  bool RunUntil(const std::function<bool()>& condition, double virtualSecondsLimit);

  // A blocking POST for test set-up (fault control, stats), outside the client.
  static nlohmann::json PostNow(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields);
  static nlohmann::json Stats(const gmdev_test::DevServerProcess& server);
  static void Control(const gmdev_test::DevServerProcess& server,
                      const std::vector<std::pair<std::string, std::string>>& fields);

  // Records each status change with the real and the virtual time it happened at.
  struct StatusChange {
    TarvoGM::TavGm::InitializationStatus status;
    std::chrono::steady_clock::time_point real;
    double virtualSeconds;
  };
  std::vector<StatusChange> statusChanges;

  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};

 private:
  std::unique_ptr<engine::SettingsStore> _previousSettings;
};

}  // namespace backend_test
