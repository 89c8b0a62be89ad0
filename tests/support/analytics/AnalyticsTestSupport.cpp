/*
 * Extends the backend fixture with the analytics side: two shared recorders, cleared around each
 * test, and one controller object in the scene. A test usually creates the controller and calls
 * `InitializeBackend` with a running server; `Restart` then drops both, after which they can be
 * set up again.
 */
#include "foundation/utils/ServiceContext.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include "backend/core/TavGmConfig.h"
#include "engine/core/GameObject.h"

namespace analytics_test {

using TarvoAnalytics::EngineAnalyticsService;
using TarvoAnalytics::GameAnalyticsSdk;
using TarvoGM::TavGm;

AnalyticsTest::AnalyticsTest() {
  GameAnalyticsSdk::Shared().Reset();
  EngineAnalyticsService::Shared().Reset();
}

// Runs before the base destructor, while `runtime` still exists. The controller goes first, so
// that anything recorded during its removal is cleared too.
AnalyticsTest::~AnalyticsTest() {
  DestroyController();
  GameAnalyticsSdk::Shared().Reset();
  EngineAnalyticsService::Shared().Reset();
}

TarvoAnalytics::TavAnalyticsController& AnalyticsTest::CreateController() {
  engine::GameObject& object = runtime.CreateObject("TavAnalyticsController");
  // Remembers the latest object only, so destroy one controller before creating the next.
  _controllerObject = &object;
  return object.AddComponent<TarvoAnalytics::TavAnalyticsController>();
}

void AnalyticsTest::DestroyController() {
  if (_controllerObject == nullptr) return;
  runtime.DestroyImmediate(*_controllerObject);
  _controllerObject = nullptr;
}

// A failed ASSERT returns from this method, not from the calling test, which goes on unless it
// checks for fatal failures.
void AnalyticsTest::InitializeBackend(const testing_support::DevServerProcess& server) {
  ASSERT_TRUE(server.IsListening()) << server.Output();
  UseTrackerUrl(TrackerUrlOf(server));
  if (!TavGm::IsCreated()) TavGm::Create(TarvoGM::TavGmGameSettings("local.store", false, false, false));
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(backend_test::DevGameId, backend_test::DevSecret));
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 10)) << server.Output();
}

void AnalyticsTest::Restart() {
  // The settings store is left alone here, unlike in the fixture's constructor, so saved values
  // carry over.
  DestroyController();
  TarvoUtils::ServiceContext::Reset();
  GameAnalyticsSdk::Shared().Reset();
  EngineAnalyticsService::Shared().Reset();
}

std::vector<std::string> AnalyticsTest::EngineEventNames() {
  std::vector<std::string> names;
  for (const auto& event : EngineAnalyticsService::Shared().Events()) names.push_back(event.name);
  return names;
}

}  // namespace analytics_test
