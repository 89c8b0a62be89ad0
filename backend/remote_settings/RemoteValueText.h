#pragma once
// backend/remote_settings/RemoteValueText.h — how the text of a remote value reads back as a number
// or a switch.
//
// The getters work on each value's text (TavGmJson::ValueText: digits, shortest float text,
// "True"/"False", the string itself), so a setting reads the same whether it arrived as a JSON
// number, boolean or string. Reading back follows the usual number rules: surrounding white space
// and a leading sign are allowed, the whole text must be used, an out-of-range number does not
// parse, and the text is read independent of the process locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TarvoGM::RemoteSettings::RemoteValueText {

std::string OfFloat(float value);  // the shortest text that reads back as the same float

std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);  // "true"/"false" in any letter case

}  // namespace TarvoGM::RemoteSettings::RemoteValueText
