#pragma once
// backend/core/TavGmInitializeResponse.h — reads the answer to the initialize request.
//
// Pure reading, no side effects besides log lines, so the judgement of a hostile or broken answer
// can be tested and fuzzed without a network. TavGm applies an accepted answer.
//
// Accepted: HTTP 200, a successful envelope and a non-zero integer "playerId". Everything else is a
// failed attempt (the client retries). Within an accepted answer, optional parts that cannot be
// used are logged and left out: an "abTestId" without a usable "abTestGroup" (or either outside
// 32 bits) leaves the A/B values alone; a missing or unreadable "gameSettings" keeps the local game
// settings; a "serverTime" that is not a positive integer leaves the server time unset.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "backend/core/TavGmGameSettings.h"
#include "backend/core/TavGmJson.h"

namespace TarvoGM {

struct TavGmInitializeResponse {
  bool Accepted = false;
  std::string Failure;        // why it was not accepted; empty when accepted
  JsonDictionary Parameters;  // the parsed body (JSON null when not an object)
  std::int64_t PlayerId = 0;
  std::optional<std::pair<int, int>> AbTest;      // (abTestId, abTestGroup)
  std::optional<TavGmGameSettings> GameSettings;  // the server's record; nullopt keeps the local one
  std::optional<std::int64_t> ServerTimeMilliseconds;

  static TavGmInitializeResponse Read(long statusCode, std::string_view body);
};

}  // namespace TarvoGM
