/*
 * Checks how typed setting variables behave around the arrival of a settings set. Each is built
 * with a key and a default, shows the default until a set containing its key arrives, and then
 * shows the converted value. Sets come from a simulated backend answer or from the text stored
 * under "settings" when there is no connection. The tests also declare a variable after the set
 * has arrived and destroy variable and provider in either order.
 */
#include "engine/core/SignalTestHook.h"
#include "foundation/utils/ServiceContext.h"
#include "backend/remote_settings/RemoteVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/remote_settings/RemoteBool.h"
#include "backend/remote_settings/RemoteFloat.h"
#include "backend/remote_settings/RemoteInt.h"
#include "backend/remote_settings/RemoteKeys.h"
#include "backend/remote_settings/RemoteString.h"
#include "tests/backend/remote_settings/RemoteSettingsFixture.h"

namespace remote_settings_test {
namespace {

using namespace TarvoGM::RemoteSettings;

using RemoteVariableTest = RemoteSettingsFixture;

TEST_F(RemoteVariableTest, VariablesHoldTheirDefaultsUntilASetArrivesThenTakeIt) {
  RemoteInt count("count", 3);
  RemoteBool on("on", true);
  RemoteString title("title", "Hi");
  RemoteFloat speed("speed", 1.5f);
  int updates = 0;
  // Subscribed before the set arrives, so the one receipt has to raise exactly one update.
  count.ValueUpdated().Subscribe([&] { ++updates; });
  EXPECT_EQ(static_cast<int>(count), 3);
  EXPECT_TRUE(on);
  EXPECT_EQ(title.Value(), "Hi");
  EXPECT_EQ(speed.ConvertToString(), "1.5");
  EXPECT_FALSE(count.IsUpdated());

  BackendAnswersWithSettings(R"({"count": 10, "on": "false", "title": "Hello", "speed": 0.25})");
  EXPECT_EQ(static_cast<int>(count), 10);
  // The set sends the text "false", not a JSON boolean, so this also proves that text is
  // converted; the default was true.
  EXPECT_FALSE(on);
  EXPECT_EQ(static_cast<std::string>(title), "Hello");
  EXPECT_EQ(static_cast<float>(speed), 0.25f);
  EXPECT_TRUE(count.IsUpdated());
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(count.Default(), 3);
  // The text forms.
  EXPECT_EQ(count.ToString(), "10");
  // The text form comes out capitalised although the set spelled it "false".
  EXPECT_EQ(static_cast<std::string>(on), "False");
  EXPECT_EQ(speed.ToString(), "0.25");
}

TEST_F(RemoteVariableTest, AVariableDeclaredAfterTheSetArrivedTakesItAtOnce) {
  Provider();  // the program declares its first variable before registration starts
  BackendAnswersWithSettings(R"({"count": 10})");
  RemoteInt count("count", 3);
  EXPECT_EQ(count.Value(), 10);
  EXPECT_TRUE(count.IsUpdated());
}

TEST_F(RemoteVariableTest, AKeyMissingFromTheSetKeepsTheCurrentValue) {
  RemoteInt count("count", 3);
  RemoteInt unnamed("", 5);
  BackendFails();  // nothing stored: usable without a set, nothing is reported per variable
  EXPECT_FALSE(logs.Contains("does not exist"));
  BackendAnswersWithSettings(R"({"other": 1})");
  EXPECT_EQ(count.Value(), 3);
  EXPECT_FALSE(count.IsUpdated());
  EXPECT_TRUE(logs.Contains("Key: 'count' does not exist in VelRemoteSettings."));
  EXPECT_EQ(unnamed.Value(), 5);
  EXPECT_EQ(logs.Count("does not exist"), 1);  // the unnamed variable never asks
}

TEST_F(RemoteVariableTest, StoredCopyFirstThenTheBackendsValue) {
  engine::Settings().SetString("settings", R"({"idfaAuthorizationInterval": 5})");
  RemoteInt interval(std::string(RemoteKeys::IdfaAuthorizationInterval), RemoteKeys::IdfaAuthorizationIntervalDefault);
  // The stored 5 is not picked up at construction; the default 3 stands until the status reports a
  // missing connection.
  EXPECT_EQ(interval.Value(), 3);
  engine::SignalTestHook::Raise(TavGm::StatusChanged(), TavGm::InitializationStatus::WaitingToConnectInternet);
  EXPECT_EQ(interval.Value(), 5);
  BackendAnswersWithSettings(R"({"idfaAuthorizationInterval": 9})");
  // The stored copy is only a stopgap: the backend's 9 replaces the 5 already taken from it.
  EXPECT_EQ(interval.Value(), 9);
}

TEST_F(RemoteVariableTest, VariablesAndProviderMayGoInEitherOrder) {
  auto early = std::make_unique<RemoteInt>("count", 1);
  { RemoteInt brief("count", 2); }  // unsubscribed: the next receipt must not reach it
  BackendAnswersWithSettings(R"({"count": 4})");
  EXPECT_EQ(early->Value(), 4);
  TarvoUtils::ServiceContext::Reset();  // the provider goes first
  // The variable outlives its provider here, so its destructor must cope with that. Getting past
  // this line is the whole check.
  early.reset();
  SUCCEED();
}

}  // namespace
}  // namespace remote_settings_test
