#pragma once
// backend/core/TavGmJson.h — the JSON reader every backend answer goes through.
//
// Objects become string-keyed dictionaries, arrays lists, strings, booleans and null stay as they
// are. A number written without a decimal point (and without an exponent) is a signed 64-bit
// integer; every other number is a double. The text is read byte for byte, independent of the
// process locale.
//
// Design decisions:
//  - nlohmann::json is the value type, so callers get its whole API; the reader only adds the
//    number rule above (an integer beyond the signed 64-bit range is read as a double rather than
//    wrapping into a wrong value) and a nesting limit, so a hostile answer cannot exhaust the stack
//    of whoever walks the result.
//  - Parse errors are results, not exceptions: a bad answer is an expected run-time event.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace TarvoGM {

using JsonValue = nlohmann::json;       // one parsed value
using JsonDictionary = nlohmann::json;  // a JsonValue that holds an object

namespace TavGmJson {

constexpr std::size_t MaxDepth = 128;  // deeper nesting is refused as unparsable

// The parsed value, or std::nullopt with the reason in *error (when given).
std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

// The value's text as the backend's envelope rules read it: a string as it is, an integer in
// decimal, a double in its shortest round-trip form, "True"/"False", "" for null, and compact JSON
// for arrays and objects.
std::string ValueText(const JsonValue& value);

}  // namespace TavGmJson
}  // namespace TarvoGM
