/*
 * Runs the text parsers of the device layer over literal inputs, so no environment variable,
 * kernel file or os-release file is read. Most tests are a table of input and expected result
 * walked by one loop, with the input or a case name streamed into the failure message to tell
 * which row broke. The rest pin one rule per assertion. The tests share nothing but the constant
 * route texts, so they can run in any order.
 */
#include "engine/platform/DeviceParsing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Encoding and modifier do not change the result, and "FR_fr" shows that letter case does not
// matter. Chinese is the language where the rest counts: CN and SG give Simplified, TW, HK and
// Hant give Traditional, and a bare "zh" stays "Chinese". "eng" must be Unknown, so matching the
// first two letters is not enough.
TEST(LanguageName, LocalesMapToTheEnglishNameOfTheirLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"},
      {"de_DE", "German"},
      {"pt_BR.utf8", "Portuguese"},
      {"FR_fr", "French"},
      {"tr_TR.UTF-8@turkish", "Turkish"},
      {"ja", "Japanese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK.Big5HKSCS", "ChineseTraditional"},
      {"zh-Hant", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"sr_RS@latin", "SerboCroatian"},
      {"hr_HR", "SerboCroatian"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"nn_NO", "Norwegian"},
      {"iw_IL", "Hebrew"},
      {"he_IL", "Hebrew"},
      {"C", "Unknown"},
      {"C.UTF-8", "Unknown"},
      {"POSIX", "Unknown"},
      {"", "Unknown"},
      {"tlh_KLINGON", "Unknown"},
      {"eng", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageNameForLocale(locale), name) << locale;
}

TEST(LanguageName, LcAllThenLcMessagesThenLangDecide) {
  EXPECT_EQ(PickMessageLocale("de_DE", "fr_FR", "en_US"), "de_DE");
  // An empty variable counts as unset and passes the choice on, just as a null one does.
  EXPECT_EQ(PickMessageLocale("", "fr_FR", "en_US"), "fr_FR");
  EXPECT_EQ(PickMessageLocale(nullptr, nullptr, "en_US"), "en_US");
  // With nothing set the result is an empty string, which the table above maps to "Unknown".
  EXPECT_EQ(PickMessageLocale(nullptr, "", nullptr), "");
}

// Texts as the kernel writes them: tab-separated IPv4 with a header, space-separated IPv6 without.
constexpr const char* Ipv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// The flags column is hexadecimal with bit 1 meaning up: 0003 is an up route through a gateway,
// 0001 an up route on the local network. Both lines name eth0, yet it is expected once.
constexpr const char* Ipv4Default =
    "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
    "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// The first four routes have the up bit set, three of them on wlan0, and still no interface may be
// reported. Link-local (fe80) and multicast (ff00) destinations therefore have to be passed over,
// because they exist without any network being reachable.
constexpr const char* Ipv6OnlyAutomatic =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 00000100 00000001 00000000 00000001    wlan0\n"
    "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 00000000000000000000000000000000 00000100 00000003 00000000 00000001    wlan0\n"
    "fe8000000000000000fc00fffe000001 80 00000000000000000000000000000000 00 00000000000000000000000000000000 00000000 00000002 00000000 80200001    wlan0\n"
    "00000000000000000000000000000001 80 00000000000000000000000000000000 00 00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// A global prefix and a default route, both up on wlan0.
constexpr const char* Ipv6Global =
    "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 00000100 00000001 00000000 00000001    wlan0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 00000400 00000002 00000000 00000003    wlan0\n";

// The vectors are compared element by element, so order matters: interfaces from the IPv4 text
// come before those from the IPv6 text. The truncated rows hold two columns each and must be
// ignored without reading fields that are not there.
TEST(RoutedInterfaces, OnlyUpRoutesOnRealInterfacesCount) {
  struct Case {
    const char* name;
    std::string ipv4;
    std::string ipv6;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"IPv4 default route", std::string(Ipv4Header) + Ipv4Default, "", {"eth0"}},
      {"nothing but the header", Ipv4Header, "", {}},
      {"empty files", "", "", {}},
      {"loopback only", std::string(Ipv4Header) + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", "", {}},
      {"route not up",
       std::string(Ipv4Header) + "eth1\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
       "",
       {}},
      {"IPv6 automatic routes only", Ipv4Header, Ipv6OnlyAutomatic, {}},
      {"IPv6-only network", Ipv4Header, Ipv6Global, {"wlan0"}},
      {"both, listed once each",
       std::string(Ipv4Header) + Ipv4Default,
       std::string(Ipv6Global) + Ipv6OnlyAutomatic,
       {"eth0", "wlan0"}},
      {"truncated line", std::string(Ipv4Header) + "eth0\t00000000\n", "2001 40\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(RoutedInterfaces(c.ipv4, c.ipv6), c.expected) << c.name;
}

TEST(OsReleaseName, PrettyNameIsPreferredAndUnquoted) {
  // NAME comes first in the text and PRETTY_NAME still wins, so the choice does not depend on line
  // order.
  EXPECT_EQ(OsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(OsReleaseName("NAME=Fedora\nID=fedora\n"), "Fedora");
  EXPECT_EQ(OsReleaseName("PRETTY_NAME='Single quoted'\n"), "Single quoted");
  // The parser sees backslash-quote pairs inside the quotes and a carriage return before the
  // newline. The escapes are resolved and the return is dropped.
  EXPECT_EQ(OsReleaseName("PRETTY_NAME=\"Say \\\"hi\\\"\"\r\n"), "Say \"hi\"");
  // ID is no substitute for a name, so the result is empty.
  EXPECT_EQ(OsReleaseName("# no names here\nID=x\n"), "");
}

TEST(DeviceId, DerivedIdIsStablePerApplicationAndHidesTheMachineId) {
  const std::string machine = "0123456789abcdef0123456789abcdef";
  const std::string id = DeriveDeviceId(machine, "com.boxwind.game");
  // Pinned: a changed derivation would give every player a new device id at the backend.
  EXPECT_EQ(id, DeriveDeviceId(machine, "com.boxwind.game"));
  // Comparing two calls passes for any repeatable derivation, while this literal notices a changed
  // one.
  EXPECT_EQ(id, "6ec5ffd8cb545072");
  EXPECT_TRUE(IsDeviceId(id));
  EXPECT_NE(id, DeriveDeviceId(machine, "com.boxwind.other"));
  EXPECT_NE(id, DeriveDeviceId("0123456789abcdef0123456789abcdee", "com.boxwind.game"));
  // Both pairs join to "abc", so the boundary between machine id and application id has to enter
  // the derivation.
  EXPECT_NE(DeriveDeviceId("ab", "c"), DeriveDeviceId("a", "bc"));
  EXPECT_EQ(machine.find(id), std::string::npos);
}

// Exactly 16 characters from 0-9 and a-f: 15, 17, an uppercase letter or a "g" are refused.
TEST(DeviceId, ShapeIsSixteenLowercaseHexDigits) {
  EXPECT_TRUE(IsDeviceId("0123456789abcdef"));
  EXPECT_FALSE(IsDeviceId("0123456789ABCDEF"));
  EXPECT_FALSE(IsDeviceId("0123456789abcde"));
  EXPECT_FALSE(IsDeviceId("0123456789abcdefa"));
  EXPECT_FALSE(IsDeviceId("0123456789abcdeg"));
}

TEST(OpenableUrl, OnlyWebAndStoreSchemesPass) {
  // The scheme may be in either case, but it must start the text, carry both slashes and be
  // followed by something. A leading space or dash fails, and so does a newline further on.
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com", true},     {"https://example.com/path?q=1#x", true},
      {"HTTPS://EXAMPLE.COM", true},    {"market://details?id=com.boxwind.game", true},
      {"file:///etc/passwd", false},    {"javascript:alert(1)", false},
      {"ftp://example.com", false},     {"intent://x", false},
      {"http:/example.com", false},     {"https://", false},
      {"example.com", false},           {"", false},
      {"-h http://example.com", false}, {"http://example.com/\nsecond line", false},
      {" https://example.com", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(IsOpenableUrl(url), ok) << url;
}

}  // namespace
}  // namespace engine
