/*
 * Keeps report parameters as a vector of key and value pairs and turns single values into text.
 * The constructor goes through Set, so a key occurs at most once and holds its first position.
 * DefaultText dispatches on the variant's current alternative through TextOf.
 */
#include "analytics/AnalyticsParameters.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace TarvoAnalytics {
namespace {

// Shortest round-trip digits, written as the invariant culture writes them: an upper-case exponent
// and names for the values that are not numbers.
template <class T>
std::string FloatingText(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string text = fmt::format("{}", value);
  // For 1e20 fmt writes "1e+20", which becomes "1E+20"; NaN and the infinities have already
  // returned.
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

struct TextOf {
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(bool value) const { return value ? "True" : "False"; }
  std::string operator()(std::int32_t value) const { return std::to_string(value); }
  std::string operator()(std::int64_t value) const { return std::to_string(value); }
  std::string operator()(float value) const { return FloatingText(value); }
  std::string operator()(double value) const { return FloatingText(value); }
  std::string operator()(const std::string& value) const { return value; }
};

}  // namespace

std::string DefaultText(const AnalyticsValue& value) { return std::visit(TextOf{}, value); }

// A repeated key keeps its first place and takes its last value: {a: 1, b: 2, a: 3} gives a: 3, b:
// 2.
AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) Set(entry.first, entry.second);
}

void AnalyticsParameters::Set(std::string key, AnalyticsValue value) {
  auto found = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
  if (found != _entries.end()) {
    found->second = std::move(value);
    return;
  }
  _entries.emplace_back(std::move(key), std::move(value));
}

// The pointer refers into the vector, so a later Set that adds a key may invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
  auto found = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
  return found == _entries.end() ? nullptr : &found->second;
}

}  // namespace TarvoAnalytics
