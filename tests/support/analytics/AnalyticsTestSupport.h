#pragma once
// The backend client fixture plus the analytics controller: fresh service records, a controller
// placed in the scene, and a development backend to initialize against.
#include <memory>
#include <string>
#include <vector>

#include "analytics/EngineAnalyticsService.h"
#include "analytics/GameAnalyticsSdk.h"
#include "analytics/TavAnalyticsController.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace analytics_test {

class AnalyticsTest : public backend_test::BackendTest {
 protected:
  AnalyticsTest();
  ~AnalyticsTest() override;

  TarvoAnalytics::TavAnalyticsController& CreateController();
  void DestroyController();
  // Starts the backend client against the server as the backend controller does and waits until
  // it is initialized.
  void InitializeBackend(const testing_support::DevServerProcess& server);
  // What a new process would see: the controller and the backend client gone, the store kept.
  void Restart();

  static std::vector<std::string> EngineEventNames();
  static const std::vector<std::string>& DesignEvents() {
    return TarvoAnalytics::GameAnalyticsSdk::Shared().DesignEvents();
  }

 private:
  engine::GameObject* _controllerObject = nullptr;
};

}  // namespace analytics_test
