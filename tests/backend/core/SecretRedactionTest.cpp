// The secret key stays out of every log line that quotes outside text, and only the secret goes.
#include <gtest/gtest.h>

#include <string>

#include "backend/core/OutsideLog.h"
#include "backend/core/SecretRedaction.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/ServiceContext.h"
#include "tests/support/LogCapture.h"

namespace {

using TarvoGM::OutsideLog;
using TarvoGM::SecretRedaction;

// The context is reset on both sides so that secrets registered by one test do not affect another.
// Debug mode is global as well and is switched off for whatever runs next.
struct SecretRedactionTest : ::testing::Test {
  SecretRedactionTest() { TarvoUtils::ServiceContext::Reset(); }
  ~SecretRedactionTest() override {
    TarvoUtils::ServiceContext::Reset();
    TarvoLog::TavLog::SetIsDebugModeOn(false);
  }
};

TEST_F(SecretRedactionTest, ASecretGoesOnlyWhereItStandsAsAWholeToken) {
  struct Case {
    const char* secret;
    const char* text;
    const char* redacted;
  };
  // A match counts only if the characters on both sides do not continue the token. In
  // "secretKey=k&gameId=1" the "=" and "&" bound the last k, so it goes, while the k inside
  // "secretKey" has letters around it and stays. The encoded row turns "a+b c" into "a%2Bb+c":
  // plus becomes %2B and space becomes plus.
  const Case cases[] = {
      // A one-letter secret must not eat the letter out of ordinary words.
      {"k", "ok", "ok"},
      {"k", "secretKey=k&gameId=1", "secretKey=***&gameId=1"},
      {"k", R"({"secretKey":"k","status":"ok"})", R"({"secretKey":"***","status":"ok"})"},
      {"k", "k", "***"},
      {"abc", "xabc abcx abc", "xabc abcx ***"},
      // The secret's own characters continue it: "dev-secret-x" is another token.
      {"dev-secret", "dev-secret-x dev-secret.", "dev-secret-x ***."},
      // The URL-encoded form, as the form body echoes it.
      {"a+b c", "secretKey=a%2Bb+c&x=a+b c!", "secretKey=***&x=***!"},
      {"s3cr3t", "s3cr3ts3cr3t", "s3cr3ts3cr3t"},
      {"s3cr3t", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.secret) + " in " + c.text);
    // Drops the secret of the row before, so each text is checked against one secret only.
    TarvoUtils::ServiceContext::Reset();
    SecretRedaction::Register(c.secret);
    EXPECT_EQ(SecretRedaction::Redact(c.text), c.redacted);
  }
}

TEST_F(SecretRedactionTest, ASecretInsideALongerOneIsNotLeftAsARemainder) {
  // The shorter secret is registered first on purpose. If it were replaced inside "long-key", the
  // piece "long-" would be left in the output.
  SecretRedaction::Register("key");
  SecretRedaction::Register("long-key");
  EXPECT_EQ(SecretRedaction::Redact("a=long-key&b=key&c=monkey"), "a=***&b=***&c=monkey");
}

TEST_F(SecretRedactionTest, EveryOutsideLineIsRedactedOnEachChannel) {
  testing_support::LogCapture logs;
  // The four calls that go through a TavLog write nothing without debug mode, and the count of six
  // lines below would fail.
  TarvoLog::TavLog::SetIsDebugModeOn(true);
  SecretRedaction::Register("hunter2hunter2hunter2");
  const TarvoLog::TavLog log("Probe", TarvoLog::DebugLevels::Debug);
  const std::string echo = "bad request: secretKey=hunter2hunter2hunter2&gameId=1";
  OutsideLog::Debug(log, echo);
  OutsideLog::Info(log, echo);
  OutsideLog::Warning(log, echo);
  // Both text arguments carry the secret, and together they still make a single line.
  OutsideLog::Error(log, echo, echo);
  OutsideLog::EngineWarning(echo);
  OutsideLog::EngineError(echo);
  ASSERT_EQ(logs.lines.size(), 6u);
  for (const auto& [channel, line] : logs.lines) {
    // Searching for "hunter2", a third of the secret, also catches a replacement that removed only
    // part of it.
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    EXPECT_NE(line.find("secretKey=***&gameId=1"), std::string::npos) << line;
  }
}

TEST_F(SecretRedactionTest, TheTrailStaysSilentWithoutDebugLoggingAndEngineErrorsDoNot) {
  testing_support::LogCapture logs;
  // Debug mode is deliberately left off here, so of the two errors only the engine one is
  // captured.
  const TarvoLog::TavLog log("Probe", TarvoLog::DebugLevels::Debug);
  OutsideLog::Error(log, "trail");
  OutsideLog::EngineError("must be seen");
  ASSERT_EQ(logs.lines.size(), 1u);
  EXPECT_EQ(logs.lines[0].first, engine::log::Channel::Error);
  EXPECT_EQ(logs.lines[0].second, "must be seen");
}

}  // namespace
