/*
 * Tests three independent helpers: conversion of Unix timestamps to DateTime, a dictionary that is
 * saved through parallel key and value lists, and a watcher for the internet connection. The first
 * two are plain calls. The watcher is driven by a fake reachability number and stepped virtual
 * time, and its source is static, so the fixture installs it before a test and removes it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "foundation/utils/DateTimeExtensions.h"
#include "foundation/utils/InternetConnectionController.h"
#include "foundation/utils/SerializableDictionary.h"

namespace {

using TarvoUtils::DateTime;
using TarvoUtils::DateTimeExtensions::FromUnixTimestamp;

TEST(DateTimeExtensions, UnixTimestampsInSecondsAndMilliseconds) {
  // The argument type picks the unit: a plain int is seconds, a 64-bit integer is milliseconds, so
  // 1 means one second or one millisecond. Zero, like a negative int, gives MinValue and not 1970,
  // and a value past the range gives MaxValue.
  EXPECT_EQ(FromUnixTimestamp(0), DateTime::MinValue());
  EXPECT_EQ(FromUnixTimestamp(-5), DateTime::MinValue());
  EXPECT_EQ(FromUnixTimestamp(std::int64_t{0}), DateTime::MinValue());
  EXPECT_EQ(FromUnixTimestamp(1).ToIsoString(), "1970-01-01T00:00:01.000Z");
  EXPECT_EQ(FromUnixTimestamp(std::int64_t{1}).ToIsoString(), "1970-01-01T00:00:00.001Z");
  EXPECT_EQ(FromUnixTimestamp(std::int64_t{1766448000123}).ToIsoString(), "2025-12-23T00:00:00.123Z");
  EXPECT_EQ(FromUnixTimestamp(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue());
  EXPECT_EQ(DateTime(2024, 2, 29, 13, 5, 9).ToString(), "02/29/2024 13:05:09");
  EXPECT_EQ(DateTime::MaxValue().ToString(), "12/31/9999 23:59:59");
}

TEST(SerializableDictionary, RoundTripsThroughParallelLists) {
  TarvoUtils::SerializableDictionary<std::string, int> dict;
  dict.OnBeforeSerialize();
  // An empty dictionary yields empty lists, not absent ones.
  EXPECT_TRUE(dict.m_keys->empty());
  EXPECT_TRUE(dict.m_values->empty());
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.Count(), 0u);

  dict.Add("a", 1);
  dict.Add("b", 2);
  dict.OnBeforeSerialize();
  // Clear empties the contents but not the lists, so what comes back can only be from them.
  dict.Clear();
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.Count(), 2u);
  EXPECT_EQ(dict["b"], 2);
  EXPECT_FALSE(dict.m_keys.has_value());
}

TEST(SerializableDictionary, MismatchedListsKeepContentsAndRepeatedKeyKeepsLastValue) {
  TarvoUtils::SerializableDictionary<std::string, int> dict;
  dict.Add("kept", 7);
  dict.m_keys = std::vector<std::string>{"x", "y"};
  dict.m_values = std::vector<int>{1};
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.Count(), 1u);
  EXPECT_TRUE(dict.ContainsKey("kept"));
  EXPECT_TRUE(dict.m_keys.has_value());  // left in place

  // Equal lengths are accepted: the contents are replaced, so "kept" goes, and the second "x"
  // overwrites 1 with 2.
  dict.m_keys = std::vector<std::string>{"x", "x"};
  dict.m_values = std::vector<int>{1, 2};
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.Count(), 1u);
  EXPECT_EQ(dict["x"], 2);
}

struct ConnectionTest : ::testing::Test {
  void SetUp() override {
    TarvoUtils::InternetConnectionController::SetReachabilitySource([this] { return reachability; });
  }
  // The source lambda holds this, so it must be removed before the fixture is destroyed.
  void TearDown() override { TarvoUtils::InternetConnectionController::SetReachabilitySource(nullptr); }
  int reachability = 0;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(ConnectionTest, WatcherRaisesOnlyOnConnectedChangesAndRunsWaitingActionsInOrder) {
  using TarvoUtils::InternetConnectionController;
  // Sets a known disconnected start, since the state is static and could hold an earlier value.
  InternetConnectionController::SetHasConnection(false);
  InternetConnectionController::Initialize();
  std::vector<bool> changes;
  std::vector<int> actions;
  engine::Connection c =
      engine::Connect(InternetConnectionController::StatusChanged(), [&](bool v) { changes.push_back(v); });
  for (int i = 1; i <= 3; ++i)
    InternetConnectionController::DoAfterConnectionAvailable([&, i] { actions.push_back(i); });

  // Twelve steps of 0.1 s are 1.2 s; the test relies on the watcher looking at least once in that
  // time.
  runtime.StepFrames(12, 0.1);
  EXPECT_TRUE(actions.empty());
  reachability = 1;  // carrier
  runtime.StepFrames(12, 0.1);
  reachability = 2;  // carrier to local network: no change of HasConnection
  runtime.StepFrames(12, 0.1);
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(actions, (std::vector<int>{1, 2, 3}));

  int immediate = 0;
  InternetConnectionController::DoAfterConnectionAvailable([&] { ++immediate; });
  EXPECT_EQ(immediate, 1);  // connected: runs before returning
  reachability = 0;
  runtime.StepFrames(12, 0.1);
  reachability = 2;
  runtime.StepFrames(12, 0.1);
  EXPECT_EQ(actions.size(), 3u);  // each waiting action ran once only
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

}  // namespace
