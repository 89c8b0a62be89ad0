#pragma once
// analytics/AnalyticsParameters.h — the parameters of one analytics report.
//
// A string-keyed dictionary that keeps its keys in insertion order: the GameAnalytics connector
// builds its event id from the first four entries, so the order the caller wrote is part of the
// meaning. Setting an existing key replaces its value in place.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace TarvoAnalytics {

// A parameter value; monostate is an absent (null) value.
using AnalyticsValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;

// The value's default text form: digits, shortest round-trip floats ("1.5", "1E+20", "NaN",
// "Infinity"), "True"/"False", the string itself, and "" for an absent value.
std::string DefaultText(const AnalyticsValue& value);

class AnalyticsParameters {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParameters() = default;
  AnalyticsParameters(std::initializer_list<Entry> entries);

  void Set(std::string key, AnalyticsValue value);
  const AnalyticsValue* Find(std::string_view key) const;  // nullptr when the key is absent

  std::size_t Count() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

  bool operator==(const AnalyticsParameters&) const = default;

 private:
  std::vector<Entry> _entries;
};

}  // namespace TarvoAnalytics
