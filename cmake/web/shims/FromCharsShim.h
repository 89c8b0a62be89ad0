// std::from_chars for float and double, which libc++ 13 lacks. strtod does the conversion, on a
// copy that ends in a NUL; the browser build's locale is always "C", as from_chars assumes. What
// strtod accepts and from_chars does not (leading blanks, a '+', a hexadecimal "0x" prefix, an
// exponent in the fixed format) is refused or left unread first, so callers see the standard rules.
#pragma once
#ifdef __cplusplus
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {
namespace bw_shim {

template <class F, F (*Convert)(const char*, char**)>
from_chars_result FromCharsFloating(const char* first, const char* last, F& value, chars_format format) {
  const from_chars_result invalid{first, errc::invalid_argument};
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') return invalid;
  std::string text(first, last);
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  if (format != chars_format::hex && text.size() > digits + 1 && text[digits] == '0' &&
      (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
    text.resize(digits + 1);  // "0x1p3" reads as 0, stopping at the 'x'
  }
  if (format == chars_format::fixed) {
    const std::size_t e = text.find_first_of("eE");
    if (e != std::string::npos) text.resize(e);
  }
  if (text.size() > digits && (text[digits] == ' ' || text[digits] == '+')) return invalid;
  errno = 0;
  char* end = nullptr;
  const F parsed = Convert(text.c_str(), &end);
  if (end == text.c_str()) return invalid;
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

inline float ToFloat(const char* s, char** end) { return std::strtof(s, end); }
inline double ToDouble(const char* s, char** end) { return std::strtod(s, end); }

}  // namespace bw_shim

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  return bw_shim::FromCharsFloating<float, bw_shim::ToFloat>(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return bw_shim::FromCharsFloating<double, bw_shim::ToDouble>(first, last, value, format);
}

}  // namespace std
#endif
