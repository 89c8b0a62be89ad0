#pragma once
// engine/platform/SettingsEntry.h — one typed entry of the settings store, as plain data.
//
// The variant's alternatives are in the order of SettingKind, so an entry's kind is simply the
// index of the alternative it holds; there is no second field that could disagree with the value.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class SettingKind : int {
  Int = 0,    // 32-bit signed integer
  Long = 1,   // 64-bit signed integer
  Float = 2,  // 32-bit IEEE-754 float
  Bool = 3,
  String = 4,  // UTF-8 text (any bytes, embedded NULs included)
};

using SettingValue = std::variant<std::int32_t, std::int64_t, float, bool, std::string>;

inline SettingKind KindOfValue(const SettingValue& value) { return static_cast<SettingKind>(value.index()); }

const char* KindName(SettingKind kind);  // "Int", "Long", "Float", "Bool", "String"

struct SettingsEntry {
  std::string key;
  SettingValue value;

  SettingKind Kind() const { return KindOfValue(value); }
};

}  // namespace engine
