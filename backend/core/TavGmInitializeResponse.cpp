/*
 * Judges an initialize answer in a fixed order: HTTP status, envelope, player id, then the
 * optional parts. The first three end the reading with a Failure text. The optional readers all
 * work on the Parameters object that GetServerResult filled, and each sets its own optional field
 * or leaves it empty, so none of them can undo the acceptance.
 */
#include "backend/core/TavGmInitializeResponse.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "backend/core/TavGmHelper.h"
#include "foundation/log/TavLog.h"

namespace TarvoGM {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGm", TarvoLog::DebugLevels::Debug);
  return log;
}

// An integer given as a JSON integer or as an integer text ("7").
std::optional<std::int64_t> ReadInteger(const JsonValue& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  std::int64_t parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // No white space, plus sign or trailing character is tolerated: "7" is read, while " 7", "+7"
  // and "7a" give nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return parsed;
}

std::optional<int> ReadInt32(const JsonDictionary& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  std::optional<std::int64_t> value = ReadInteger(*found);
  // The range is tested on the 64-bit value before the cast, so 2147483648 gives nothing instead
  // of a changed number.
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

void ReadAbTest(TavGmInitializeResponse& response) {
  const JsonDictionary& p = response.Parameters;
  // Without an "abTestId" there is no test to report, so a lone "abTestGroup" is ignored without a
  // warning.
  if (!p.contains("abTestId")) return;
  std::optional<int> id = ReadInt32(p, "abTestId");
  std::optional<int> group = ReadInt32(p, "abTestGroup");
  if (!id || !group) {
    Log().Warning(
        "\"abTestId\" came without a usable \"abTestGroup\" (or one of them is not a 32-bit integer); "
        "the A/B test values are left unchanged",
        "InitializeRoutine");
    return;
  }
  // Both numbers are stored together, so a caller never sees an id without its group.
  response.AbTest = std::pair{*id, *group};
}

void ReadGameSettings(TavGmInitializeResponse& response) {
  auto found = response.Parameters.find("gameSettings");
  if (found == response.Parameters.end() || found->is_null()) {
    Log().Warning("The answer has no \"gameSettings\"; the local game settings are kept", "InitializeRoutine");
    return;
  }
  if (found->is_object()) {  // an object instead of its text is unambiguous, so it is taken too
    response.GameSettings = TavGmGameSettings::FromJsonObject(*found);
    return;
  }
  // This reason stands for a number, boolean or array; for a text, FromJson replaces it with its
  // own reason when reading fails.
  std::string error = "not a text";
  if (found->is_string()) {
    response.GameSettings = TavGmGameSettings::FromJson(found->get_ref<const std::string&>(), &error);
    if (response.GameSettings) return;
  }
  Log().Warning("\"gameSettings\" cannot be read (" + error + "); the local game settings are kept",
                "InitializeRoutine");
}

void ReadServerTime(TavGmInitializeResponse& response) {
  auto found = response.Parameters.find("serverTime");
  if (found == response.Parameters.end()) return;
  // A JSON null is not an integer, so unlike a missing key it leads to the warning.
  std::optional<std::int64_t> ms = ReadInteger(*found);
  if (!ms || *ms <= 0) {
    Log().Warning("\"serverTime\" is not a positive integer; the server time is not set", "InitializeRoutine");
    return;
  }
  response.ServerTimeMilliseconds = *ms;
}

}  // namespace

TavGmInitializeResponse TavGmInitializeResponse::Read(long statusCode, std::string_view body) {
  TavGmInitializeResponse response;
  if (statusCode != 200) {
    response.Failure = fmt::format("HTTP status {0}", statusCode);
    return response;
  }
  // On a failure code Parameters still holds the parsed object, so the caller can look at its
  // other keys.
  if (!TavGmHelper::GetServerResult(body, response.Parameters)) {
    response.Failure = "the answer is not a successful envelope";
    return response;
  }
  auto id = response.Parameters.find("playerId");
  // Stricter than ReadInteger: the text "7" is refused here. An id above the signed 64-bit maximum
  // is refused too, since the parser has already made it a double. Negative ids pass.
  if (id == response.Parameters.end() || !id->is_number_integer() || id->get<std::int64_t>() == 0) {
    response.Failure = "the answer has no usable \"playerId\" (a non-zero integer)";
    Log().Error("Initialization response is missing a usable \"playerId\"", "InitializeRoutine");
    return response;
  }
  response.PlayerId = id->get<std::int64_t>();
  ReadAbTest(response);
  ReadGameSettings(response);
  ReadServerTime(response);
  response.Accepted = true;
  return response;
}

}  // namespace TarvoGM
