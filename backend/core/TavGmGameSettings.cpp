/*
 * Builds a settings record from JSON and merges one record into another. FromJson parses the text
 * and hands an object on to FromJsonObject, which starts from a default record and lets one reader
 * per value type fill a field only when its key holds a usable value. CopyFrom then lays such a
 * record over the one it is called on; an unset text can be recognised there and skipped, a switch
 * cannot.
 */
#include "backend/core/TavGmGameSettings.h"

#include <cmath>
#include <limits>

#include "foundation/log/TavLog.h"

namespace TarvoGM {
namespace {

// Built on the first call, so logging does not depend on the order in which static objects of
// different source files are constructed.
const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGmGameSettings", TarvoLog::DebugLevels::Debug);
  return log;
}

void WarnType(const char* key, const char* expected) {
  Log().Warning(std::string("\"") + key + "\" is not " + expected + "; the default is kept", "FromJson");
}

void ReadText(const JsonDictionary& object, const char* key, std::optional<std::string>& field) {
  auto found = object.find(key);
  // A JSON null counts as a missing key: the field stays as it was and nothing is logged.
  if (found == object.end() || found->is_null()) return;
  if (found->is_string()) field = found->get<std::string>();
  else WarnType(key, "a text");
}

// JSON booleans; 0 and 1 are read as well, since some backends write flags as numbers.
void ReadFlag(const JsonDictionary& object, const char* key, bool& field) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  // An integer such as 2, or the text "true", falls through to the warning and leaves the field
  // alone.
  if (found->is_boolean()) field = found->get<bool>();
  else if (found->is_number_integer() && (found->get<std::int64_t>() == 0 || found->get<std::int64_t>() == 1))
    field = found->get<std::int64_t>() == 1;
  else WarnType(key, "a boolean");
}

void ReadFloat(const JsonDictionary& object, const char* key, float& field) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  if (!found->is_number()) {
    WarnType(key, "a number");
    return;
  }
  const double value = found->get<double>();
  // Checked while still a double, because converting a value outside the float range is undefined
  // behaviour: 1e39 is finite here but above the float maximum of about 3.4e38, so it is refused.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    WarnType(key, "a 32-bit number");
    return;
  }
  field = static_cast<float>(value);
}

void CopyText(std::optional<std::string>& to, const std::optional<std::string>& from) {
  if (from) to = from;
}

}  // namespace

// Inside the parentheses each name means the parameter, not the member it shares its name with.
// The store id becomes a set text even when it is empty.
TavGmGameSettings::TavGmGameSettings(std::string appStoreId, bool legacyMarketingEnabled, bool subscriptionEnabled,
                                     bool persistentProgressEnabled)
    : PersistentProgressEnabled(persistentProgressEnabled),
      appStoreId(std::move(appStoreId)),
      subscriptionEnabled(subscriptionEnabled),
      legacyMarketingEnabled(legacyMarketingEnabled) {}

std::optional<TavGmGameSettings> TavGmGameSettings::FromJson(std::string_view text, std::string* error) {
  std::string parseError;
  std::optional<JsonValue> parsed = TavGmJson::Parse(text, &parseError);
  if (!parsed || !parsed->is_object()) {
    if (error != nullptr) *error = parsed ? "not a JSON object" : parseError;
    return std::nullopt;
  }
  return FromJsonObject(*parsed);
}

TavGmGameSettings TavGmGameSettings::FromJsonObject(const JsonDictionary& object) {
  TavGmGameSettings s;
  if (!object.is_object()) return s;
  ReadText(object, "adjustFirstOpenEvent", s.adjustFirstOpenEvent);
  ReadText(object, "adjustFirstLevelCompletedEvent", s.adjustFirstLevelCompletedEvent);
  ReadText(object, "adjustInterstitialAttemptEvent", s.adjustInterstitialAttemptEvent);
  ReadText(object, "adjustInterstitialShowEvent", s.adjustInterstitialShowEvent);
  ReadText(object, "adjustRewardedShowEvent", s.adjustRewardedShowEvent);
  ReadText(object, "adjustPaymentInitEvent", s.adjustPaymentInitEvent);
  ReadText(object, "adjustGiftEvent", s.adjustGiftEvent);
  ReadFloat(object, "minClientVersion", s.minClientVersion);
  ReadText(object, "appStoreId", s.appStoreId);
  ReadFlag(object, "trackProgress", s.trackProgress);
  ReadFlag(object, "pushEnabled", s.pushEnabled);
  ReadFlag(object, "liveTuneEnabled", s.liveTuneEnabled);
  ReadFlag(object, "subscriptionEnabled", s.subscriptionEnabled);
  ReadFlag(object, "leaderboardEnabled", s.leaderboardEnabled);
  ReadFlag(object, "legacyMarketingEnabled", s.legacyMarketingEnabled);
  // This key starts with a capital letter, unlike the others, and lookups are case-sensitive.
  ReadFlag(object, "PersistentProgressEnabled", s.PersistentProgressEnabled);
  return s;
}

void TavGmGameSettings::CopyFrom(const TavGmGameSettings& other) {
  CopyText(adjustFirstOpenEvent, other.adjustFirstOpenEvent);
  CopyText(adjustFirstLevelCompletedEvent, other.adjustFirstLevelCompletedEvent);
  CopyText(adjustInterstitialAttemptEvent, other.adjustInterstitialAttemptEvent);
  CopyText(adjustInterstitialShowEvent, other.adjustInterstitialShowEvent);
  CopyText(adjustRewardedShowEvent, other.adjustRewardedShowEvent);
  CopyText(adjustPaymentInitEvent, other.adjustPaymentInitEvent);
  CopyText(adjustGiftEvent, other.adjustGiftEvent);
  // A minimum of 1.25 replaces the local value, while 0 keeps it. The test is on the magnitude, so
  // a negative number is copied as well.
  if (std::fabs(other.minClientVersion) > std::numeric_limits<float>::denorm_min())
    minClientVersion = other.minClientVersion;
  CopyText(appStoreId, other.appStoreId);
  // A plain bool cannot tell a missing key from a sent false, so a server record read without
  // "pushEnabled" turns a local true into false.
  trackProgress = other.trackProgress;
  pushEnabled = other.pushEnabled;
  liveTuneEnabled = other.liveTuneEnabled;
  subscriptionEnabled = other.subscriptionEnabled;
  leaderboardEnabled = other.leaderboardEnabled;
  legacyMarketingEnabled = other.legacyMarketingEnabled;
}

}  // namespace TarvoGM
