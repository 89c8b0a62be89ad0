/*
 * Checks the text, channel and filtering of log lines. A line must pass two gates: the static
 * debug switch, which the fixture turns on for a test and off again afterwards, and the threshold
 * given to the logger's constructor. LogCapture collects what gets through as pairs of channel and
 * text, in order.
 */
#include "foundation/log/TavLog.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace {

using TarvoLog::DebugLevels;
using TarvoLog::TavLog;
using Channel = engine::log::Channel;

struct TavLogTest : ::testing::Test {
  void SetUp() override { TavLog::SetIsDebugModeOn(true); }
  void TearDown() override { TavLog::SetIsDebugModeOn(false); }
  testing_support::LogCapture logs;
};

TEST_F(TavLogTest, LineFormatsAndChannels) {
  TavLog log("PanelManager", DebugLevels::Debug);
  log.Info("opened");
  log.Warning("slow", "Open");
  log.Debug("detail");
  log.Error("broken", "Close");
  TavLog unnamed("", DebugLevels::Debug);
  unnamed.Info("bare");
  unnamed.Info("bare", "Pre");
  // The component tag ends with a space and the optional second tag does not, hence
  // "[PanelManager] :" but "[Open]:". Debug lines go to the Warning channel with a [DEBUG] mark,
  // and an empty name leaves no tag.
  const std::vector<std::pair<Channel, std::string>> expected = {
      {Channel::Info, "[PanelManager] : opened"},
      {Channel::Warning, "[PanelManager] [Open]: slow"},
      {Channel::Warning, "[DEBUG] [PanelManager] : detail"},
      {Channel::Error, "[PanelManager] [Close]: broken"},
      {Channel::Info, ": bare"},
      {Channel::Info, "[Pre]: bare"},
  };
  EXPECT_EQ(logs.lines, expected);
}

TEST_F(TavLogTest, ThresholdsDropLowerLevels) {
  struct Case {
    DebugLevels threshold;
    // Lines below the threshold are dropped: Warning leaves two, the warning and the error.
    // Exception still lets errors through, Special does not.
    int written;  // of Debug, Info, Warning, Error
  } cases[] = {{DebugLevels::None, 4},    {DebugLevels::Debug, 4},     {DebugLevels::Info, 3},
               {DebugLevels::Warning, 2}, {DebugLevels::Exception, 1}, {DebugLevels::Error, 1},
               {DebugLevels::Special, 0}};
  for (const auto& c : cases) {
    logs.lines.clear();
    TavLog log("X", c.threshold);
    log.Debug("d");
    log.Info("i");
    log.Warning("w");
    log.Error("e");
    EXPECT_EQ(static_cast<int>(logs.lines.size()), c.written) << static_cast<int>(c.threshold);
  }
}

TEST_F(TavLogTest, NothingIsWrittenWhileTheSwitchIsOff) {
  TavLog::SetIsDebugModeOn(false);
  // The None threshold lets all four levels through, so it is the switch alone that stops both
  // lines, the error included.
  TavLog log("X", DebugLevels::None);
  log.Debug("d");
  log.Error("e");
  EXPECT_TRUE(logs.lines.empty());
}

TEST_F(TavLogTest, ComponentNameReadsAsTagAndWritesRawName) {
  TavLog log("A", DebugLevels::Info);
  log.SetComponentName("TavGm");
  EXPECT_EQ(log.ComponentName(), "[TavGm] ");
  log.SetComponentName("");
  EXPECT_EQ(log.ComponentName(), "");
}

}  // namespace
