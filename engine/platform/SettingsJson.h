#pragma once
// engine/platform/SettingsJson.h — the settings store as one JSON object, for `--print-save` and tools.
//
// {"key": value, ...} in key order: Int and Long as JSON integers, Float as the shortest decimal
// that reads back as the same float (0.1f prints as 0.1, not 0.10000000149011612), Bool as a JSON
// boolean, String as a JSON string. JSON has no NaN or infinity, so those floats print as null.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/SettingsEntry.h"

namespace engine {

nlohmann::json ToJson(const std::vector<SettingsEntry>& entries);

// The same object as text. Stored strings may hold bytes that are not valid UTF-8, which
// nlohmann::json::dump() would throw on; here such bytes become U+FFFD instead.
std::string ToJsonText(const std::vector<SettingsEntry>& entries, int indent = -1);

}  // namespace engine
