#pragma once
// backend/reporting/models/SentSessionData.h — one queued session record: "k" the record's key
// (player id + "_" + Unix seconds of the server clock), "d" the foreground seconds it covers, "i"
// the impression JSON text at that time.
#include <cstdint>
#include <optional>
#include <string>

#include "backend/core/TavGmJson.h"

namespace TarvoGM::Models::UpdateSession {

class SentSessionData {
 public:
  SentSessionData() = default;
  SentSessionData(std::string key, std::int32_t duration, std::string impressionData);

  const std::string& Key() const { return _key; }
  std::int32_t Duration() const { return _duration; }
  const std::string& ImpressionData() const { return _impressionData; }

  // Fields in their documented order ("k", "d", "i"): a peer may read them by position.
  nlohmann::ordered_json ToJson() const;
  // std::nullopt for an entry without a text key: such a record could never be removed once
  // accepted. Other fields of the wrong type keep their defaults.
  static std::optional<SentSessionData> FromJson(const JsonValue& json);

 private:
  std::string _key;
  std::int32_t _duration = 0;
  std::string _impressionData;
};

}  // namespace TarvoGM::Models::UpdateSession
