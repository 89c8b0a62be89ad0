/*
 * Parses JSON text under a nesting limit and turns single values into text. Parse first scans the
 * raw characters for depth, then runs the JSON library with a callback that rewrites unsigned
 * integers, so callers can test for and read signed 64-bit integers. Errors come back as an empty
 * optional with a reason, not as exceptions from the parser.
 */
#include "backend/core/TavGmJson.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

namespace TarvoGM::TavGmJson {
namespace {

// Nesting depth of the text, counted outside strings; stops counting once past the limit.
bool IsWithinDepth(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets behind it are still not counted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Exactly MaxDepth open levels pass; the next opening bracket fails.
      if (++depth > MaxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth is unsigned, so a stray closing bracket at 0 must not lower it. Mismatched
      // brackets are left for the parser to reject.
      --depth;
    }
  }
  return true;
}

// Integers the parser keeps unsigned (above INT64_MAX) become doubles: the reader promises
// signed 64-bit integers, and wrapping would turn a large id into a negative one.
bool NormalizeNumber(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
  // The library marks non-negative integers as unsigned, so even 5 passes through here and becomes
  // signed; 9223372036854775808 is one too large and becomes a double.
  if (event == nlohmann::json::parse_event_t::value && parsed.is_number_unsigned()) {
    const auto value = parsed.get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      parsed = static_cast<std::int64_t>(value);
    else parsed = static_cast<double>(value);
  }
  // Returning false would drop the value from the result.
  return true;
}

}  // namespace

std::optional<JsonValue> Parse(std::string_view text, std::string* error) {
  if (!IsWithinDepth(text)) {
    if (error != nullptr) *error = fmt::format("nested deeper than {0} levels", MaxDepth);
    return std::nullopt;
  }
  JsonValue value = JsonValue::parse(text.begin(), text.end(), NormalizeNumber, /*allow_exceptions=*/false);
  // With exceptions turned off, a syntax error shows up only as a discarded value.
  if (value.is_discarded()) {
    if (error != nullptr) *error = "not valid JSON";
    return std::nullopt;
  }
  return value;
}

std::string ValueText(const JsonValue& value) {
  switch (value.type()) {
    // The text comes back without quotes, so "0" and the number 0 look the same to the return-code
    // check.
    case JsonValue::value_t::string: return value.get_ref<const std::string&>();
    case JsonValue::value_t::number_integer: return fmt::format("{}", value.get<std::int64_t>());
    case JsonValue::value_t::number_unsigned: return fmt::format("{}", value.get<std::uint64_t>());
    case JsonValue::value_t::number_float: return fmt::format("{}", value.get<double>());
    case JsonValue::value_t::boolean: return value.get<bool>() ? "True" : "False";
    case JsonValue::value_t::null:
    case JsonValue::value_t::discarded: return "";
    // Arrays and objects become compact JSON. The replace handler substitutes invalid UTF-8 bytes,
    // where the default handler would throw.
    default: return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
  }
}

}  // namespace TarvoGM::TavGmJson
