/*
 * Holds what the backend is told about this installation: device, version, age, referral data,
 * push token and advertising id. The constructor settles the device id and whether this is the
 * first session, then asks the installed source for the advertising id; the answer arrives in
 * OnAdvertisingIdReceived, either during construction or later. The stored properties keep no copy
 * in the object: getters read the settings store and setters write and save it, so the values
 * outlive the config and are common to all instances. SetAdvertisingIdSource has to come before
 * construction, the only time the source is read.
 */
#include "backend/core/TavGmConfig.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "backend/core/SecretRedaction.h"
#include "backend/core/TavGm.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/utils/DeviceUtility.h"

namespace TarvoGM {
namespace {

using TarvoUtils::DateTime;
using TarvoUtils::DateTimeKind;

// Names under which the values survive between runs. Changing one makes existing installations
// look as if the value had never been stored; a different first-time key, for example, would give
// them a first session again.
constexpr std::string_view ConversionDataKey = "gmConversionData";
constexpr std::string_view RefSourceKey = "gmRefSource";
constexpr std::string_view RefCampaignKey = "gmRefCampaign";
constexpr std::string_view RefAdGroupKey = "gmRefAdGroup";
constexpr std::string_view RefCreativeKey = "gmRefCreative";
constexpr std::string_view InitialLaunchTimeKey = "gmInitialLaunchTime";
constexpr std::string_view IsFirstTimeKey = "gmIsFirstTime";
constexpr std::string_view LastActiveAtKey = "gmLastActiveAt";
constexpr std::string_view IsAttributionUpdatedKey = "gmIsAttributionUpdated";
constexpr std::string_view PushTokenKey = "gmPushToken";
constexpr std::string_view IsPushTokenSentKey = "gmIsPushTokenSent";
constexpr std::string_view DeviceIdKey = "gmDeviceId";
constexpr std::string_view AdvertisingIdUpdatedKey = "gmAdvertisingIdUpdated";
constexpr std::string_view AdvertisingIdKey = "gmAdvertisingId";

// Used both to write and to read stored dates, independent of the device language. The index plus
// one is the month number.
constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};

// A function-local static is built on first use, so a source can be installed at any point of
// start-up, whatever the order in which other statics are built.
TavGmConfig::AdvertisingIdSource& InstalledAdvertisingIdSource() {
  static TavGmConfig::AdvertisingIdSource source;
  return source;
}

// A desktop has no advertising id: the platform answers at once that it has none.
void DesktopAdvertisingIdSource(const TavGmConfig::AdvertisingIdCallback& callback) {
  callback("", false, "Advertising id is not available on this platform");
}

// Values reach the settings store at once: backend identity must survive a crash right after it.
void SaveSettings() { engine::Settings().Save(); }

// A missing key and a stored empty text look the same to the caller; the constructor relies on
// this when it tests for a device id.
std::string ReadText(std::string_view key) { return engine::Settings().GetString(key, ""); }
void WriteText(std::string_view key, std::string_view value) {
  engine::Settings().SetString(key, value);
  SaveSettings();
}
// Only a stored 1 is true, so a flag that was never written reads as false.
bool ReadFlag(std::string_view key) { return engine::Settings().GetInt(key, 0) == 1; }
void WriteFlag(std::string_view key, bool value) {
  engine::Settings().SetInt(key, value ? 1 : 0);
  SaveSettings();
}

// A missing or unreadable date reads as the present moment. This fallback is not written back, so
// it moves with the clock until a date is stored; UserAge stays 0 meanwhile.
DateTime ReadDate(std::string_view key) {
  std::optional<std::string> text = engine::Settings().TryGetString(key);
  if (!text) return DateTime::UtcNow();
  return TavGmConfig::ParseStoredDate(*text).value_or(DateTime::UtcNow());
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The whole text must be a number; an empty one fails. A minus sign is accepted here, so callers
// leave the range to MakeDate.
bool ParseNumber(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The month must be 1 to 12, since it indexes the table. By the leap rule 2024 and 2000 have a 29
// February, 1900 has none.
int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<DateTime> MakeDate(int year, int month, int day) {
  // The order matters: the month is checked before DaysInMonth is called with it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return DateTime(year, month, day, 0, 0, 0, 0, DateTimeKind::Unspecified);
}

// "dd MMMM yyyy" (month names in English, also three-letter forms) or ISO "yyyy-MM-dd".
std::optional<DateTime> ParseDateText(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  int year = 0, month = 0, day = 0;
  // The length alone does not decide, as "5 May 2024" also has ten characters; the two dashes tell
  // the forms apart.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    if (!ParseNumber(text.substr(0, 4), year) || !ParseNumber(text.substr(5, 2), month) ||
        !ParseNumber(text.substr(8, 2), day))
      return std::nullopt;
    return MakeDate(year, month, day);
  }
  const auto firstSpace = text.find(' ');
  const auto lastSpace = text.rfind(' ');
  // Day, month and year need two separate spaces. In "05 March 2024" they are at 2 and 8, so the
  // month text starts at 3 and is 5 characters long.
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return std::nullopt;
  const std::string_view monthText = text.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  if (!ParseNumber(text.substr(0, firstSpace), day) || !ParseNumber(text.substr(lastSpace + 1), year))
    return std::nullopt;
  // An unknown name leaves the month at 0, which MakeDate refuses. Only the full name or exactly
  // three letters match, so "Sept" is unknown.
  for (std::size_t i = 0; i < MonthNames.size(); ++i) {
    if (EqualsIgnoreCase(monthText, MonthNames[i]) || EqualsIgnoreCase(monthText, MonthNames[i].substr(0, 3))) {
      month = static_cast<int>(i) + 1;
      break;
    }
  }
  return MakeDate(year, month, day);
}

bool IsDecimalStart(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The longest leading "digits[.digits]" of a version such as "0.1.0" or "2.5-beta".
std::string_view LeadingDecimal(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && IsDecimalStart(text[end])) ++end;
  if (end == 0) return {};
  // A dot is taken only with a digit after it: "3." gives "3", "0.1.0" gives "0.1" because the
  // second dot ends the scan, and "v1" gives nothing.
  if (end + 1 < text.size() && text[end] == '.' && IsDecimalStart(text[end + 1])) {
    ++end;
    while (end < text.size() && IsDecimalStart(text[end])) ++end;
  }
  return text.substr(0, end);
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which are no usable version numbers; the finite check
  // drops them.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

TavGmConfig::TavGmConfig(int gameId, std::string secretKey)
    : _log("TavGmConfig", TarvoLog::DebugLevels::Debug), _gameId(gameId), _secretKey(std::move(secretKey)) {
  // Comes first, so that the key is already known to the redaction when the later steps log.
  SecretRedaction::Register(_secretKey);

  // A saved id takes precedence over asking the device again, so the backend keeps seeing the same
  // installation even if the device's answer changes.
  _deviceId = SavedDeviceId();
  if (_deviceId.empty()) {
    _deviceId = TarvoUtils::DeviceUtility::GetDeviceUniqueId();
    SetSavedDeviceId(_deviceId);
  }
  _language = engine::Device::SystemLanguage();
  _deviceModel = TarvoUtils::DeviceUtility::GetDeviceModel();
  _deviceOs = TarvoUtils::DeviceUtility::GetDeviceOs();

  // The presence of the key decides, not its value. The flag belongs to this object: a second
  // config made in the same run finds the key and is no longer a first session.
  if (engine::Settings().HasKey(IsFirstTimeKey)) {
    _isFirstSession = false;
  } else {
    _isFirstSession = true;
    engine::Settings().SetInt(IsFirstTimeKey, 0);
    // Also saves the first-time key set just above, which SetInt alone does not do here.
    SetInitialLaunchTime(DateTime::UtcNow());
  }

  // The source may answer after this config has been destroyed. The token is captured beside the
  // raw pointer so that the callback can find out before it touches any member.
  AdvertisingIdCallback onAnswer = [this, alive = _lifetime.Token()](const std::string& id, bool trackingEnabled,
                                                                     const std::string& error) {
    if (!alive.IsAlive()) return;  // the config is gone; the answer has nowhere to go
    OnAdvertisingIdReceived(id, trackingEnabled, error);
  };
  const AdvertisingIdSource& source = InstalledAdvertisingIdSource();
  // Without an installed source the answer comes inside this call, so IsAdvertisingIdReceived is
  // already true when the constructor returns.
  if (source) source(std::move(onAnswer));
  else DesktopAdvertisingIdSource(onAnswer);
}

TavGmConfig::~TavGmConfig() = default;

namespace {
// Lives outside the class instances so that handlers can subscribe before a config exists;
// otherwise they would miss an answer given during construction.
engine::Signal<> advertisingIdReceivedSignal;
}  // namespace

engine::Sink<> TavGmConfig::AdvertisingIdReceived() { return advertisingIdReceivedSignal.Sink(); }

void TavGmConfig::SetAdvertisingIdSource(AdvertisingIdSource source) {
  InstalledAdvertisingIdSource() = std::move(source);
}

void TavGmConfig::OnAdvertisingIdReceived(const std::string& id, bool trackingEnabled, const std::string& /*error*/) {
  _log.Debug(
      fmt::format("Advertising Id Received. Id: {0}, TrackingEnabled: {1}", id, trackingEnabled ? "True" : "False"));
  // Means that an answer came, not that there is an id, so it is set for a refusal as well.
  IsAdvertisingIdReceived = true;
  // An all-zero id means tracking was refused; an empty one that the platform has none. Neither
  // may reach the backend as an id.
  if (id.empty() || id == TrackingRefusedId) {
    // Erases an id stored by an earlier run, when tracking may still have been allowed. The signal
    // is not raised in this case.
    SetAdvertisingId("");
    return;
  }
  // Stored before the signal, so that handlers calling AdvertisingId() read the new value.
  SetAdvertisingId(id);
  advertisingIdReceivedSignal.Raise();
}

int TavGmConfig::PlatformId() const {
  switch (engine::Device::Platform()) {
    case engine::RuntimePlatform::IPhone: return 1;
    case engine::RuntimePlatform::Android: return 2;
    // Any other platform reports the code set with TavGm::SetSimulatePlatform, which lets a
    // desktop build appear as a phone.
    default: return TavGm::SimulatePlatform();
  }
}

// The backend compares versions as numbers. A version that is not a decimal number (this
// project's "0.1.0" style) is read by its leading "major.minor" part, and 0 when it has none; a
// warning names the version once.
float TavGmConfig::ClientVersion() const {
  const std::string& version = engine::Device::AppVersion();
  // "1.2" is used as it is. "0.1.0" fails here because of the trailing ".0", and its leading part
  // then gives 0.1.
  if (std::optional<float> exact = ParseFloat(version)) return *exact;
  std::optional<float> leading = ParseFloat(LeadingDecimal(version));
  static std::string warnedFor;
  // The second test serves an empty version: it equals the initial warnedFor and would otherwise
  // never be reported.
  if (warnedFor != version || warnedFor.empty()) {
    warnedFor = version;
    _log.Warning(fmt::format("Application version \"{0}\" is not a decimal number; {1} is sent as the client version",
                             version, leading.value_or(0.0f)));
  }
  return leading.value_or(0.0f);
}

int TavGmConfig::UserAge() const {
  // The launch is stored as a day without a time, so the age counts from midnight UTC. A first
  // launch on 5 March at 23:00 gives 25 hours, and so an age of 1, at 01:00 the next day.
  const double days = DateTime::UtcNow().SecondsSince(InitialLaunchTime()) / 86400.0;
  // A clock set back past the launch date must not report a negative age.
  return days <= 0.0 ? 0 : static_cast<int>(std::min(days, static_cast<double>(std::numeric_limits<int>::max())));
}

std::string TavGmConfig::ConversionData() const { return ReadText(ConversionDataKey); }
void TavGmConfig::SetConversionData(std::string_view value) { WriteText(ConversionDataKey, value); }
std::string TavGmConfig::RefSource() const { return ReadText(RefSourceKey); }
void TavGmConfig::SetRefSource(std::string_view value) { WriteText(RefSourceKey, value); }
std::string TavGmConfig::RefCampaign() const { return ReadText(RefCampaignKey); }
void TavGmConfig::SetRefCampaign(std::string_view value) { WriteText(RefCampaignKey, value); }
std::string TavGmConfig::RefAdGroup() const { return ReadText(RefAdGroupKey); }
void TavGmConfig::SetRefAdGroup(std::string_view value) { WriteText(RefAdGroupKey, value); }
std::string TavGmConfig::RefCreative() const { return ReadText(RefCreativeKey); }
void TavGmConfig::SetRefCreative(std::string_view value) { WriteText(RefCreativeKey, value); }

// Precise only to the day: a stored value comes back as midnight. Before the first write it reads
// as the present moment.
DateTime TavGmConfig::LastActiveAt() const { return ReadDate(LastActiveAtKey); }
void TavGmConfig::SetLastActiveAt(const DateTime& value) { WriteText(LastActiveAtKey, FormatStoredDate(value)); }

bool TavGmConfig::IsAttributionUpdated() const { return ReadFlag(IsAttributionUpdatedKey); }
void TavGmConfig::SetIsAttributionUpdated(bool value) { WriteFlag(IsAttributionUpdatedKey, value); }
std::string TavGmConfig::PushToken() const { return ReadText(PushTokenKey); }
void TavGmConfig::SetPushToken(std::string_view value) { WriteText(PushTokenKey, value); }
// Independent of the token itself: SetPushToken leaves this flag as it is. The same holds for
// IsAdvertisingIdUpdated and SetAdvertisingId.
bool TavGmConfig::IsPushTokenSent() const { return ReadFlag(IsPushTokenSentKey); }
void TavGmConfig::SetIsPushTokenSent(bool value) { WriteFlag(IsPushTokenSentKey, value); }
std::string TavGmConfig::SavedDeviceId() const { return ReadText(DeviceIdKey); }
void TavGmConfig::SetSavedDeviceId(std::string_view value) { WriteText(DeviceIdKey, value); }
bool TavGmConfig::IsAdvertisingIdUpdated() const { return ReadFlag(AdvertisingIdUpdatedKey); }
void TavGmConfig::SetIsAdvertisingIdUpdated(bool value) { WriteFlag(AdvertisingIdUpdatedKey, value); }
std::string TavGmConfig::AdvertisingId() const { return ReadText(AdvertisingIdKey); }
void TavGmConfig::SetAdvertisingId(std::string_view value) { WriteText(AdvertisingIdKey, value); }

std::string TavGmConfig::GetNonEmptyRefSource() const {
  std::string source = RefSource();
  // The substitute is only returned, never stored, so RefSource() still shows that no source is
  // known.
  return source.empty() ? "Organic" : source;
}

DateTime TavGmConfig::InitialLaunchTime() const { return ReadDate(InitialLaunchTimeKey); }
void TavGmConfig::SetInitialLaunchTime(const DateTime& value) {
  WriteText(InitialLaunchTimeKey, FormatStoredDate(value));
}

// The form ParseStoredDate reads back, for example "05 March 2024". The time of day and the kind
// are dropped, and the zeros keep day and year at a fixed width.
std::string TavGmConfig::FormatStoredDate(const DateTime& value) {
  return fmt::format("{:02} {} {:04}", value.Day(), MonthNames[static_cast<std::size_t>(value.Month() - 1)],
                     value.Year());
}

// Gives nullopt for text in neither form and for impossible dates such as "30 February 2024";
// ReadDate then falls back to the present.
std::optional<DateTime> TavGmConfig::ParseStoredDate(std::string_view text) { return ParseDateText(text); }

}  // namespace TarvoGM
