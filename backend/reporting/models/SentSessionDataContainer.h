#pragma once
// backend/reporting/models/SentSessionDataContainer.h — the queue of session records not yet
// accepted by the backend, as stored under "gmSentImpressionData" and sent as "sessionData":
// {"impressionDataList": [...]}.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/reporting/models/SentSessionData.h"

namespace TarvoGM::Models::UpdateSession {

class SentSessionDataContainer {
 public:
  std::vector<SentSessionData>& SentImpressionDataList() { return _sentImpressionDataList; }
  const std::vector<SentSessionData>& SentImpressionDataList() const { return _sentImpressionDataList; }

  // Removes the last record with this key; false when there is none.
  bool RemoveLast(const std::string& key);

  std::string ToJsonText() const;
  // std::nullopt when the text is not a JSON object. *skipped counts entries that could not be
  // read as records (when given).
  static std::optional<SentSessionDataContainer> FromJsonText(std::string_view text, std::size_t* skipped = nullptr);

 private:
  std::vector<SentSessionData> _sentImpressionDataList;
};

}  // namespace TarvoGM::Models::UpdateSession
