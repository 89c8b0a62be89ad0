/*
 * Drives the settings provider through its life: a set arrives from the backend or from the stored
 * copy, is announced as received, and one fixed step later the provider counts as initialized.
 * Getters then convert each setting, falling back to the caller's default when the key is missing.
 * Backend answers are also written to the engine settings under "settings", which is what an
 * offline start reads. The remaining tests feed unusable copies and answers, and text that echoes
 * a registered secret, and check what is kept, logged and stored.
 */
#include "engine/core/SignalTestHook.h"
#include "foundation/utils/ServiceContext.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/core/SecretRedaction.h"
#include "tests/backend/remote_settings/RemoteSettingsFixture.h"

namespace remote_settings_test {
namespace {

// Logged by a getter that is asked before any set has arrived. Tests look for it to tell a default
// given for lack of a set from one given for a missing key.
constexpr const char* Received = "VelRemoteSettings did NOT received!";

// Records every receipt and initialization in order, with its success flag. The subscriptions are
// made on the provider that exists at construction, so the tests that reset the service context
// check the provider's own state instead of these vectors.
struct TavGmRemoteSettingsTest : RemoteSettingsFixture {
  TavGmRemoteSettingsTest() {
    Provider().RemoteSettingsReceived().Subscribe([this](bool success) { receipts.push_back(success); });
    Provider().Initialized().Subscribe([this](bool success) { initializations.push_back(success); });
  }
  std::vector<bool> receipts;
  std::vector<bool> initializations;
};

TEST_F(TavGmRemoteSettingsTest, GettersReadTheValueTextOfEachSetting) {
  BackendAnswersWithSettings(R"({"b1": true, "b2": "true", "b3": "True", "bNumber": 1, "bText": "yes",
      "i": 42, "iText": "7", "iFraction": 2.5, "iSwitch": true, "f": 2.5, "fInt": 3, "fText": "0.25", "fBad": "x",
      "s": "hello", "sNumber": 12, "sFraction": 0.5, "sSwitch": false, "sNull": null})");
  TavRemoteSettingsProvider& p = Provider();
  // A JSON true and the texts "true" and "True" all read as true; the default is false, so it
  // cannot hide a failed read.
  for (const char* key : {"b1", "b2", "b3"}) EXPECT_TRUE(p.GetBool(key, false)) << key;
  // Present but unreadable: false, not the default.
  for (const char* key : {"bNumber", "bText", "i"}) EXPECT_FALSE(p.GetBool(key, true)) << key;
  EXPECT_TRUE(p.GetBool("missing", true));

  struct IntCase {
    const char* key;
    int expected;
  };
  // The default -1 appears only for the missing key; a present value that is not a whole number
  // gives 0. So 2.5 becomes 0, not 2, while the text "7" still reads as 7.
  for (const IntCase& c :
       std::vector<IntCase>{{"i", 42}, {"iText", 7}, {"iFraction", 0}, {"iSwitch", 0}, {"s", 0}, {"missing", -1}})
    EXPECT_EQ(p.GetInt(c.key, -1), c.expected) << c.key;

  struct FloatCase {
    const char* key;
    float expected;
  };
  // Same rule as for integers: "fBad" is present but unreadable and gives 0, not the default -1.
  // An integer setting such as 3 widens to 3.0.
  for (const FloatCase& c :
       std::vector<FloatCase>{{"f", 2.5f}, {"fInt", 3.0f}, {"fText", 0.25f}, {"fBad", 0.0f}, {"missing", -1.0f}})
    EXPECT_EQ(p.GetFloat(c.key, -1.0f), c.expected) << c.key;

  struct TextCase {
    const char* key;
    const char* expected;
  };
  // Any scalar can be read as text. A boolean becomes the capitalised "False", and a null becomes
  // an empty text, not the default, because its key exists.
  for (const TextCase& c : std::vector<TextCase>{{"s", "hello"},
                                                 {"sNumber", "12"},
                                                 {"sFraction", "0.5"},
                                                 {"sSwitch", "False"},
                                                 {"sNull", ""},
                                                 {"missing", "dflt"}})
    EXPECT_EQ(p.GetString(c.key, "dflt"), c.expected) << c.key;

  // A key whose value is null still counts as present.
  EXPECT_TRUE(p.HasKey("sNull"));
  EXPECT_FALSE(p.HasKey("missing"));
  EXPECT_FALSE(logs.Contains(Received));
}

TEST_F(TavGmRemoteSettingsTest, BeforeAnySetGettersAnswerTheDefaultAndSaySo) {
  TavRemoteSettingsProvider& p = Provider();
  EXPECT_FALSE(p.HasKey("a"));
  EXPECT_EQ(p.GetInt("a", 5), 5);
  EXPECT_EQ(p.GetFloat("a", 1.5f), 1.5f);
  EXPECT_TRUE(p.GetBool("a", true));
  EXPECT_EQ(p.GetString("a", "d"), "d");
  EXPECT_EQ(p.GetObject("a", JsonDictionary{{"k", 1}}), (JsonDictionary{{"k", 1}}));
  EXPECT_EQ(p.GetArray<int>("a", {9}), std::vector<int>{9});
  // One line for each of the seven calls above, HasKey included.
  EXPECT_EQ(logs.Count(Received), 7);
}

TEST_F(TavGmRemoteSettingsTest, ListsAndObjects) {
  BackendAnswersWithSettings(
      R"({"mixed": [1, "x", 3], "empty": [], "none": ["a", null], "notList": 5, "object": {"k": [1, 2]}})");
  TavRemoteSettingsProvider& p = Provider();
  const std::vector<int> fallback{8, 9};
  // Elements that do not convert are dropped one by one: [1, "x", 3] read as integers gives {1,
  // 3}. The fallback is used only when nothing is left.
  EXPECT_EQ(p.GetArray<int>("mixed", fallback), (std::vector<int>{1, 3}));
  EXPECT_EQ(p.GetArray<int>("empty", fallback), fallback);
  EXPECT_EQ(p.GetArray<int>("none", fallback), fallback);  // nothing converted
  // Every element has a text form, so the same list loses nothing when read as strings.
  EXPECT_EQ(p.GetArray<std::string>("mixed", {}), (std::vector<std::string>{"1", "x", "3"}));
  EXPECT_EQ(p.GetArray<int>("missing", fallback), fallback);
  // Checked before "notList" is read, to show that empty lists and missing keys are not reported
  // as a wrong type.
  EXPECT_FALSE(logs.Contains("Incoming object is NOT list!!!!"));
  EXPECT_EQ(p.GetArray<int>("notList", fallback), fallback);
  EXPECT_TRUE(logs.Contains("Incoming object is NOT list!!!!"));

  const JsonDictionary dflt{{"d", true}};
  EXPECT_EQ(p.GetObject("object", dflt), (JsonDictionary{{"k", {1, 2}}}));
  // A number where an object is expected gives the default, just like a missing key.
  EXPECT_EQ(p.GetObject("notList", dflt), dflt);
  EXPECT_EQ(p.GetObject("missing", dflt), dflt);
}

TEST_F(TavGmRemoteSettingsTest, BackendSetIsStoredExactlyAndUsableOneFixedStepLater) {
  // The uneven spacing is deliberate: text parsed and written out again would differ from it, so
  // the comparison with the stored entry proves that the text is kept as received.
  const std::string text = R"({ "a" : 1,  "b": "two" })";
  BackendAnswersWithSettings(text);
  EXPECT_EQ(receipts, std::vector<bool>{true});
  EXPECT_TRUE(Provider().IsRemoteSettingsReceived());
  // Receipt and initialization are separate states. Nothing may be announced as initialized until
  // the next fixed step.
  EXPECT_FALSE(Provider().IsInitialized());
  EXPECT_TRUE(initializations.empty());
  EXPECT_EQ(engine::Settings().GetString("settings"), text);
  EXPECT_FALSE(engine::Settings().HasPendingChanges());  // written at once

  StepFixed();
  EXPECT_TRUE(Provider().IsInitialized());
  EXPECT_EQ(initializations, std::vector<bool>{true});
  EXPECT_EQ(TavGmRemoteSettings::RemoteSettings(), (JsonDictionary{{"a", 1}, {"b", "two"}}));

  // Registration is final: a later failure status does not fall back to anything.
  BackendFails();
  StepFixed();
  // Still a single receipt: the failure neither announces anything new nor loads the stored copy.
  EXPECT_EQ(receipts, std::vector<bool>{true});
}

TEST_F(TavGmRemoteSettingsTest, OfflineStartTakesTheStoredCopyThenTheBackendsSet) {
  engine::Settings().SetString("settings", R"({"a": 1})");
  bool ranAfterInitialized = false;
  Provider().DoAfterInitialized([&] { ranAfterInitialized = true; });
  engine::SignalTestHook::Raise(TavGm::StatusChanged(), TavGm::InitializationStatus::WaitingToConnectInternet);
  EXPECT_EQ(receipts, std::vector<bool>{true});
  // The value can already be read on receipt, before the fixed step that marks the provider
  // initialized.
  EXPECT_EQ(Provider().GetInt("a", 0), 1);
  StepFixed();
  EXPECT_TRUE(ranAfterInitialized);

  BackendFails();  // already fell back once: no second copy
  EXPECT_EQ(receipts, std::vector<bool>{true});

  BackendAnswersWithSettings(R"({"a": 2})");
  StepFixed();
  // Two full rounds, one for the stored copy and one for the backend's set, so listeners must
  // expect to be called more than once.
  EXPECT_EQ(receipts, (std::vector<bool>{true, true}));
  EXPECT_EQ(initializations, (std::vector<bool>{true, true}));
  EXPECT_EQ(Provider().GetInt("a", 0), 2);
  EXPECT_EQ(engine::Settings().GetString("settings"), R"({"a": 2})");
}

TEST_F(TavGmRemoteSettingsTest, OfflineStartWithoutAUsableCopyBecomesUsableWithDefaults) {
  struct Case {
    const char* name;
    // A plain function pointer, enough for lambdas that capture nothing and write to the global
    // settings store.
    void (*store)();
  };
  const std::vector<Case> cases = {
      {"nothing stored", [] {}},
      {"stored text is not JSON", [] { engine::Settings().SetString("settings", "{broken"); }},
      {"stored text is a list", [] { engine::Settings().SetString("settings", "[1]"); }},
      {"stored entry is a number", [] { engine::Settings().SetInt("settings", 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: drop the old provider, empty the store, then write this case's entry, so
    // that the provider obtained below starts from that entry alone.
    TarvoUtils::ServiceContext::Reset();
    engine::Settings().DeleteAll();
    c.store();
    // A snapshot taken by value, so the size comparison at the end sees entries added or removed
    // by the provider.
    const auto storedBefore = engine::Settings().Entries();
    TavRemoteSettingsProvider& p = Provider();
    bool initialized = false;
    p.DoAfterInitialized([&] { initialized = true; });
    BackendFails();
    // Without a usable copy nothing counts as received, yet the next fixed step still initializes
    // the provider so that waiting code can run on defaults.
    EXPECT_FALSE(p.IsRemoteSettingsReceived());
    StepFixed();
    EXPECT_TRUE(initialized);
    EXPECT_EQ(p.GetInt("a", 4), 4);
    EXPECT_EQ(engine::Settings().Entries().size(), storedBefore.size());  // a bad copy is left for the backend
  }
}

TEST_F(TavGmRemoteSettingsTest, AnswerWithoutAUsableSetStillMakesTheProviderUsable) {
  struct Case {
    const char* name;
    JsonDictionary answer;
    const char* logged;
  };
  const std::vector<Case> cases = {
      // Only a debug line, below the provider's Info threshold.
      {"no settings key", JsonDictionary{{"ServerReturnCode", 0}, {"playerId", 7}}, nullptr},
      {"settings text is a list", JsonDictionary{{"playerId", 7}, {"settings", "[1, 2]"}},
       "Remote settings are NOT a JSON object"},
      {"settings text is not JSON", JsonDictionary{{"playerId", 7}, {"settings", "{\"a\":"}},
       "Remote settings are NOT a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TarvoUtils::ServiceContext::Reset();
    // Two cases expect the same log line, so a line left over from the previous case would satisfy
    // the check by itself.
    logs.lines.clear();
    engine::Settings().SetString("settings", R"({"kept": 1})");
    TavRemoteSettingsProvider& p = Provider();
    BackendAnswers(c.answer);
    // Unlike a failed connection, an answer with no usable settings still counts as received.
    EXPECT_TRUE(p.IsRemoteSettingsReceived());
    StepFixed();
    EXPECT_TRUE(p.IsInitialized());
    // Once the backend has answered, the stored copy is not used as a fallback, even though it is
    // valid.
    EXPECT_FALSE(p.HasKey("kept"));
    if (c.logged != nullptr) {
      EXPECT_TRUE(logs.Contains(c.logged));
    }
    // An unusable answer must not overwrite the stored copy, which stays available for a later
    // offline start.
    EXPECT_EQ(engine::Settings().GetString("settings"), R"({"kept": 1})");
  }
}

TEST_F(TavGmRemoteSettingsTest, AnEchoedRequestInTheSettingsIsLoggedWithoutTheSecretKey) {
  constexpr const char* Secret = "remote-settings-secret";
  // Registration comes before the answer, because masking can only replace values it already
  // knows.
  TarvoGM::SecretRedaction::Register(Secret);
  Provider();
  // This text is not JSON, so it takes the error path, which quotes the received text in the log.
  BackendAnswersWithSettings(std::string("clientApiVersion=3&secretKey=") + Secret + "&gameId=1");
  ASSERT_TRUE(logs.Contains("Remote settings are NOT a JSON object"));
  EXPECT_TRUE(logs.Contains("secretKey=***&gameId=1"));
  // Looks through the lines of every channel, not just the one holding the error.
  for (const auto& [channel, line] : logs.lines) EXPECT_EQ(line.find(Secret), std::string::npos) << line;
}

TEST_F(TavGmRemoteSettingsTest, AnEchoedRequestInsideValidSettingsIsNotSaved) {
  constexpr const char* Secret = "remote-settings-secret";
  TarvoGM::SecretRedaction::Register(Secret);
  Provider();
  BackendAnswersWithSettings(std::string(R"({"a": 1, "echo": "clientApiVersion=3&secretKey=)") + Secret +
                             R"(&gameId=1"})");
  const std::string stored = engine::Settings().GetString("settings");
  EXPECT_EQ(stored.find(Secret), std::string::npos) << stored;
  // The setting is saved with its secret masked; the entry is not dropped and the set is not
  // refused.
  EXPECT_NE(stored.find("secretKey=***&gameId=1"), std::string::npos) << stored;
  StepFixed();
  EXPECT_EQ(Provider().GetInt("a", 0), 1) << "the rest of the set is taken as sent";
  // The value served from memory is masked as well, so it agrees with the stored text.
  EXPECT_EQ(Provider().GetString("echo", ""), "clientApiVersion=3&secretKey=***&gameId=1");
}

}  // namespace
}  // namespace remote_settings_test
