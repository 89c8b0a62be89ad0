#pragma once
// A running engine on a virtual clock, an in-memory settings store and a fresh backend facade, so
// each test sees the remote settings provider as a new start would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SignalTestHook.h"
#include "foundation/utils/ServiceContext.h"
#include "backend/core/TavGm.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "tests/support/LogCapture.h"

namespace remote_settings_test {

using TarvoGM::JsonDictionary;
using TarvoGM::TavGm;
using TarvoGM::RemoteSettings::TavGmRemoteSettings;
using TarvoGM::RemoteSettings::TavRemoteSettingsProvider;

struct RemoteSettingsFixture : ::testing::Test {
  RemoteSettingsFixture() {
    TarvoUtils::ServiceContext::Reset();
    _previousStore = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    TarvoLog::TavLog::SetIsDebugModeOn(true);
  }
  ~RemoteSettingsFixture() override {
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    TarvoUtils::ServiceContext::Reset();
    engine::SetSettings(std::move(_previousStore));
  }

  TavRemoteSettingsProvider& Provider() { return *TavGmRemoteSettings::Provider(); }

  // The backend's initialize answer, as the client raises it on success.
  void BackendAnswers(const JsonDictionary& parameters) {
    TarvoGM::TavGmGameSettings gameSettings;
    engine::SignalTestHook::Raise(TavGm::Initialized(), parameters, gameSettings);
  }
  void BackendAnswersWithSettings(const std::string& settingsText) {
    BackendAnswers(JsonDictionary{{"ServerReturnCode", 0}, {"playerId", 7}, {"settings", settingsText}});
  }
  void BackendFails() { engine::SignalTestHook::Raise(TavGm::StatusChanged(), TavGm::InitializationStatus::Failed); }
  // Long enough for the step that follows the next fixed update.
  void StepFixed() { runtime.StepFrames(4, engine::Time::FixedDeltaTime()); }

  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};

 private:
  std::unique_ptr<engine::SettingsStore> _previousStore;
};

}  // namespace remote_settings_test
