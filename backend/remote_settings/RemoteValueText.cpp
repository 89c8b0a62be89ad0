/*
 * Turns setting text into numbers or switches and floats into text. The number parsers share
 * FromChars, which trims, drops a plus sign and then demands a full match; ParseBool trims and
 * compares words. Text that does not parse gives nullopt, so callers can tell it from a real 0 or
 * false.
 */
#include "backend/remote_settings/RemoteValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace TarvoGM::RemoteSettings::RemoteValueText {
namespace {

std::string_view Trim(std::string_view text) {
  // The cast matters: isspace is undefined for negative char values. NUL counts as space here too.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\0'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes a '-' but not a '+'; a '+' followed by another sign is still refused.
std::string_view StripPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

template <class T, class... Format>
std::optional<T> FromChars(std::string_view text, Format... format) {
  text = StripPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  // For " +42 " this reads "42" and gives 42. "12px" stops at 'p', so ptr differs from end, and
  // 2147483648 as an int sets ec; both give nullopt.
  auto [ptr, ec] = std::from_chars(text.data(), end, value, format...);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string OfFloat(float value) { return fmt::format("{}", value); }

std::optional<int> ParseInt(std::string_view text) { return FromChars<int>(text); }

std::optional<std::int64_t> ParseLong(std::string_view text) { return FromChars<std::int64_t>(text); }

// The general format takes "1.5" and "1e3" alike.
std::optional<float> ParseFloat(std::string_view text) { return FromChars<float>(text, std::chars_format::general); }

std::optional<double> ParseDouble(std::string_view text) { return FromChars<double>(text, std::chars_format::general); }

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace TarvoGM::RemoteSettings::RemoteValueText
