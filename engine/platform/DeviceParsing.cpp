/*
 * Pure text parsing behind the device queries: locale names, routing tables, os-release, device
 * ids and URL checks. Callers pass in the text, so nothing here reads files or the environment.
 * Line-based formats go through ForEachLine, and the routing tables are further split by Fields.
 * Malformed lines are skipped rather than reported.
 */
#include "engine/platform/DeviceParsing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

namespace engine {
namespace {

// Chinese is absent because its name depends on script or region; ChineseName settles it. "in" and
// "iw" are the older codes for Indonesian and Hebrew.
constexpr std::pair<std::string_view, std::string_view> LanguageNames[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"}, {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},         {"en", "English"},       {"es", "Spanish"},
    {"et", "Estonian"},      {"eu", "Basque"},        {"fi", "Finnish"},       {"fo", "Faroese"},
    {"fr", "French"},        {"he", "Hebrew"},        {"hi", "Hindi"},         {"hr", "SerboCroatian"},
    {"hu", "Hungarian"},     {"id", "Indonesian"},    {"in", "Indonesian"},    {"is", "Icelandic"},
    {"it", "Italian"},       {"iw", "Hebrew"},        {"ja", "Japanese"},      {"ko", "Korean"},
    {"lt", "Lithuanian"},    {"lv", "Latvian"},       {"nb", "Norwegian"},     {"nl", "Dutch"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"sr", "SerboCroatian"}, {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "zh_TW", "zh_Hant_TW", "zh-HK": the part after the language, before any codeset or modifier.
std::string_view ChineseName(std::string_view rest) {
  // "_TW.UTF-8" becomes "_tw", so letters in a codeset or modifier cannot match a mark.
  const std::string tail = Lower(rest.substr(0, rest.find_first_of(".@")));
  for (std::string_view mark : {"hant", "tw", "hk", "mo"}) {
    if (tail.find(mark) != std::string::npos) return "ChineseTraditional";
  }
  for (std::string_view mark : {"hans", "cn", "sg"}) {
    if (tail.find(mark) != std::string::npos) return "ChineseSimplified";
  }
  return "Chinese";
}

// The fields are views into line and last only as long as its text does.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Trailing whitespace leaves start at the end of the line, which must not add an empty field.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  // Blank lines are visited as empty text, but a final newline does not produce an extra one.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    visit(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::uint32_t Hex(std::string_view text) {
  std::uint32_t value = 0;
  // Text without leading hex digits, or a number too large for 32 bits, leaves value at 0, so such
  // flags read as "not up".
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

constexpr std::uint32_t RouteUp = 0x0001;
constexpr std::uint32_t RouteReject = 0x0200;
constexpr std::uint32_t RouteLocal = 0x80000000;

// An interface usually has several routes, and may appear in both tables; it is listed once, in
// order of first sight.
void AddOnce(std::vector<std::string>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

// /proc/net/route: a header line, then "Iface Destination Gateway Flags ...".
void CollectIpv4(std::string_view table, std::vector<std::string>& names) {
  ForEachLine(table, [&](std::string_view line) {
    const auto f = Fields(line);
    if (f.size() < 4 || f[0] == "Iface" || f[0] == "lo") return;
    if ((Hex(f[3]) & RouteUp) != 0) AddOnce(names, f[0]);
  });
}

// /proc/net/ipv6_route: no header; "dest plen src splen nexthop metric refcnt use flags iface".
void CollectIpv6(std::string_view table, std::vector<std::string>& names) {
  ForEachLine(table, [&](std::string_view line) {
    const auto f = Fields(line);
    // The length check on the address also makes sure the three-digit prefix below is complete.
    if (f.size() < 10 || f[9] == "lo" || f[0].size() < 4) return;
    const std::uint32_t flags = Hex(f[8]);
    // Flags 00000001 pass; 80200001 is up too, but carries the local bit and is skipped.
    if ((flags & RouteUp) == 0 || (flags & (RouteReject | RouteLocal)) != 0) return;
    const std::string prefix = Lower(f[0].substr(0, 3));
    // Link-local is fe80::/10. Ten fixed bits leave the third hex digit free between 8 and b,
    // hence four prefixes. Such an address exists on an interface without any wider network, so it
    // does not count as a route.
    const bool linkLocal = prefix == "fe8" || prefix == "fe9" || prefix == "fea" || prefix == "feb";
    const bool multicast = prefix.starts_with("ff");
    if (!linkLocal && !multicast) AddOnce(names, f[9]);
  });
}

std::string Unquote(std::string_view value) {
  // Text without a matching pair of quotes is returned unchanged, including a lone quote
  // character.
  if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front()) {
    return std::string(value);
  }
  const char quote = value.front();
  value = value.substr(1, value.size() - 2);
  // As in a shell, backslashes are literal inside single quotes and escape the next character
  // inside double quotes.
  if (quote == '\'') return std::string(value);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

// Takes the running hash, so several pieces can be chained into one value.
std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// FNV alone mixes the last bytes poorly; the splitmix64 finalizer spreads every input bit.
std::uint64_t Finalize(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

}  // namespace

// An empty variable counts as unset and lets the next one decide.
std::string_view PickMessageLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

std::string_view LanguageNameForLocale(std::string_view locale) {
  const std::size_t end = locale.find_first_of("_-.@");
  const std::string language = Lower(locale.substr(0, end));
  // The separator stays at the front of the rest, which does no harm because the marks are
  // searched for anywhere in it.
  if (language == "zh") return ChineseName(end == std::string_view::npos ? std::string_view{} : locale.substr(end));
  for (const auto& [code, name] : LanguageNames) {
    if (code == language) return name;
  }
  return "Unknown";
}

std::vector<std::string> RoutedInterfaces(std::string_view ipv4RouteTable, std::string_view ipv6RouteTable) {
  std::vector<std::string> names;
  CollectIpv4(ipv4RouteTable, names);
  CollectIpv6(ipv6RouteTable, names);
  return names;
}

std::string OsReleaseName(std::string_view osRelease) {
  std::string pretty;
  std::string name;
  ForEachLine(osRelease, [&](std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view key = line.substr(0, eq);
    std::string_view value = line.substr(eq + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
    // If a key is repeated, its last line wins.
    if (key == "PRETTY_NAME") pretty = Unquote(value);
    if (key == "NAME") name = Unquote(value);
  });
  return !pretty.empty() ? pretty : name;
}

// The constants, the order of the pieces and the separator all shape the result: changing one
// gives every machine a new id. Zero padding keeps it at 16 digits, as IsDeviceId demands.
std::string DeriveDeviceId(std::string_view machineId, std::string_view bundleId) {
  std::uint64_t hash = Fnv1a(0xcbf29ce484222325ULL, machineId);
  // The explicit length is needed: built from a plain C string, the view would be empty.
  hash = Fnv1a(hash, std::string_view("\0", 1));  // "ab"+"c" and "a"+"bc" must not collide
  hash = Fnv1a(hash, bundleId);
  return fmt::format("{:016x}", Finalize(hash));
}

// Uppercase digits are refused, matching the lowercase form that DeriveDeviceId writes.
bool IsDeviceId(std::string_view text) {
  return text.size() == 16 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsOpenableUrl(std::string_view url) {
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos || sep + 3 >= url.size()) return false;
  const std::string scheme = Lower(url.substr(0, sep));
  if (scheme != "http" && scheme != "https" && scheme != "market") return false;
  // Control characters are refused anywhere in the URL. Taking bytes as unsigned keeps UTF-8 bytes
  // above 0x7f from looking negative and failing the test.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace engine
