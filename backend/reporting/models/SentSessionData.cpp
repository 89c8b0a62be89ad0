/*
 * Converts one queued session record to and from JSON, where the impressions travel as a text
 * value, not as a nested object. Only the key is mandatory on reading.
 */
#include "backend/reporting/models/SentSessionData.h"

#include "backend/reporting/models/JsonFields.h"

namespace TarvoGM::Models::UpdateSession {

SentSessionData::SentSessionData(std::string key, std::int32_t duration, std::string impressionData)
    : _key(std::move(key)), _duration(duration), _impressionData(std::move(impressionData)) {}

nlohmann::ordered_json SentSessionData::ToJson() const {
  return nlohmann::ordered_json{{"k", _key}, {"d", _duration}, {"i", _impressionData}};
}

std::optional<SentSessionData> SentSessionData::FromJson(const JsonValue& json) {
  const JsonValue* key = JsonFields::Find(json, "k");
  if (key == nullptr || !key->is_string()) return std::nullopt;
  // A missing or non-text "i" becomes "{}", which still parses as a JSON object; an empty text
  // would not.
  return SentSessionData(key->get<std::string>(), JsonFields::Int32Or(json, "d"), JsonFields::TextOr(json, "i", "{}"));
}

}  // namespace TarvoGM::Models::UpdateSession
