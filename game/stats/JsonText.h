#pragma once
// game/stats/JsonText.h — the JSON text of the structured stats, read without throwing.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace VelStats::JsonText {

template <class T>
std::string Write(const T& value) {
  return nlohmann::json(value).dump();
}

// nullopt when the text is not JSON or not the shape of T. Only the JSON library's own errors are
// turned into "unreadable"; anything else is a fault of T and goes on up.
template <class T>
std::optional<T> Read(const std::string& text) {
  try {
    T value{};
    nlohmann::json::parse(text).get_to(value);
    return value;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace VelStats::JsonText
