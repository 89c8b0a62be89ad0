/*
 * Turns form fields into URL-encoded text and back, keeping their order and any duplicates.
 * Encoding escapes names and values separately, so a '&' or '=' inside them cannot be taken for a
 * separator. Decoding therefore splits on the raw separators first and unescapes each piece
 * afterwards.
 */
#include "engine/net/HttpForm.h"

namespace engine::net {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '*';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void HttpForm::Add(std::string name, std::string value) { _fields.push_back(Field{std::move(name), std::move(value)}); }

const std::string* HttpForm::Find(std::string_view name) const {
  for (const Field& field : _fields) {
    if (field.name == name) return &field.value;
  }
  return nullptr;
}

std::string HttpForm::EncodeComponent(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would index Hex out of
    // range; as unsigned it becomes "%C3".
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(Hex[c >> 4]);
      out.push_back(Hex[c & 0x0F]);
    }
  }
  return out;
}

std::optional<std::string> HttpForm::DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '+') {
      out.push_back(' ');
    } else if (ch != '%') {
      out.push_back(ch);
    } else {
      // An escape cut off by the end of the text, such as "%4", yields -1 here and fails the whole
      // decode.
      int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    }
  }
  return out;
}

std::string HttpForm::Encode() const {
  std::string out;
  for (const Field& field : _fields) {
    if (!out.empty()) out.push_back('&');
    out += EncodeComponent(field.name);
    out.push_back('=');
    out += EncodeComponent(field.value);
  }
  return out;
}

std::optional<HttpForm> HttpForm::Decode(std::string_view body) {
  HttpForm form;
  std::size_t start = 0;
  // An empty body passes once with an empty pair and gives an empty form.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      std::size_t eq = pair.find('=');
      auto name = DecodeComponent(pair.substr(0, eq));
      // Without '=' the whole pair is the name and the value is empty; npos + 1 would wrap to 0
      // and repeat the name as the value.
      auto value = DecodeComponent(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
      if (!name || !value) return std::nullopt;
      form.Add(std::move(*name), std::move(*value));
    }
    start = end + 1;
  }
  return form;
}

}  // namespace engine::net
