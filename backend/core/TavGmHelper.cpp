/*
 * Decides whether a backend answer counts as a success and hands its parsed object to the caller.
 * The body goes through TavGmJson::Parse, then the return code is turned into text and read back
 * as an integer, so numbers and texts share one path. Every failure ends in an error line and
 * false.
 */
#include "backend/core/TavGmHelper.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

#include "backend/core/OutsideLog.h"
#include "foundation/log/TavLog.h"

namespace TarvoGM {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGmHelper", TarvoLog::DebugLevels::Info);
  return log;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A 32-bit integer in decimal with an optional sign, surrounding white space allowed.
// Leaves *value at 0 when the text does not parse.
bool TryParseInt32(std::string_view text, std::int32_t* value) {
  *value = 0;
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed first: " +7 "
  // reads as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int32_t parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be used up, so "0abc" is refused rather than read as 0; a number beyond 32
  // bits fails through ec.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  *value = parsed;
  return true;
}

}  // namespace

bool TavGmHelper::GetServerResult(std::string_view response, JsonDictionary& result) {
  std::optional<JsonValue> parsed = TavGmJson::Parse(response);
  if (!parsed) {
    OutsideLog::Error(Log(), "Response CAN NOT be parsed: " + std::string(response));
    result = nullptr;
    return false;
  }
  result = parsed->is_object() ? std::move(*parsed) : JsonValue(nullptr);

  // Stays -1 in the log line when the key is missing.
  std::int32_t code = -1;
  const JsonValue* codeValue = nullptr;
  if (result.is_object()) {
    if (auto found = result.find("ServerReturnCode"); found != result.end()) {
      codeValue = &*found;
      // The parse result has to be tested before the code, because a failed parse also leaves the
      // code at 0.
      if (TryParseInt32(TavGmJson::ValueText(*codeValue), &code) && code == 0) return true;
    }
  }
  std::string line = fmt::format("Server Error! ServerReturnCode: {0}", code);
  // An unreadable code such as "abc" is logged as 0, so the raw value is added to tell the two
  // apart.
  if (codeValue != nullptr) line += " result[\"ServerReturnCode\"] = " + TavGmJson::ValueText(*codeValue);
  OutsideLog::Error(Log(), line);
  return false;
}

}  // namespace TarvoGM
