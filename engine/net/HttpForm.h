#pragma once
// engine/net/HttpForm.h — an ordered list of form fields and its URL-encoded text.
//
// The backend reads fields by position as well as by name, so the order of Add() calls is the
// order on the wire, and a name may appear more than once. Values are UTF-8 and travel
// percent-encoded (application/x-www-form-urlencoded: space as '+', everything outside
// A-Z a-z 0-9 - . _ * as %XX).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

class HttpForm {
 public:
  struct Field {
    std::string name;   // field name, UTF-8
    std::string value;  // field value, UTF-8
  };

  void Add(std::string name, std::string value);

  const std::vector<Field>& Fields() const { return _fields; }
  // First value of the field with this name, or nullptr when there is none.
  const std::string* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  std::string Encode() const;
  // Parses a URL-encoded body; std::nullopt when a '%' is not followed by two hex digits.
  static std::optional<HttpForm> Decode(std::string_view body);

  static std::string EncodeComponent(std::string_view text);
  static std::optional<std::string> DecodeComponent(std::string_view text);

 private:
  std::vector<Field> _fields;
};

}  // namespace engine::net
