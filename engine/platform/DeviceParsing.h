#pragma once
// engine/platform/DeviceParsing.h — the text parsing behind Device, as pure functions.
//
// Device reads environment variables and files under /proc, /sys and /etc; everything it does
// with what it read lives here, so that tests can feed sample texts instead of the machine's own.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The locale that names the message language: the first non-empty of LC_ALL, LC_MESSAGES, LANG
// (POSIX precedence). Null pointers count as unset.
std::string_view PickMessageLocale(const char* lcAll, const char* lcMessages, const char* lang);

// English name of a POSIX locale's language ("de_DE.UTF-8" -> "German"), in the engine's
// vocabulary: one word per language, "ChineseSimplified" / "ChineseTraditional" where the
// territory or script says which, "SerboCroatian" for sr/hr/bs, "Unknown" for "C", "POSIX",
// an empty text or a language outside the table.
std::string_view LanguageNameForLocale(std::string_view locale);

// Interfaces other than loopback that have a usable route, from the texts of /proc/net/route
// and /proc/net/ipv6_route. A route counts when its RTF_UP flag is set. IPv6 routes that the
// kernel adds to every interface on its own (link-local fe80::/10, multicast ff00::/8, the
// interface's own addresses, reject routes) do not count, as IPv4 has no such automatic routes.
// Each interface is listed once, in the order first seen.
std::vector<std::string> RoutedInterfaces(std::string_view ipv4RouteTable, std::string_view ipv6RouteTable);

// PRETTY_NAME (or else NAME) of an os-release text, unquoted; empty when neither is there.
std::string OsReleaseName(std::string_view osRelease);

// A device id in Android's "android_id" shape: 16 lowercase hex digits. Derived by hashing the
// machine id together with the bundle id, so each application sees its own stable id and the
// machine id itself (which systemd asks applications not to expose) never leaves the machine.
std::string DeriveDeviceId(std::string_view machineId, std::string_view bundleId);
bool IsDeviceId(std::string_view text);

// True for http, https and market URLs ("scheme://" and something after it, scheme in any case)
// without control characters.
bool IsOpenableUrl(std::string_view url);

}  // namespace engine
