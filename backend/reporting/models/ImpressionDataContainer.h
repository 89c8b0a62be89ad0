#pragma once
// backend/reporting/models/ImpressionDataContainer.h — the impressions collected since the last
// session record, as stored under "gmRawImpressionData": {"impressionDataList": [...]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/reporting/models/ImpressionData.h"

namespace TarvoGM::Models::UpdateSession {

struct ImpressionDataContainer {
  std::vector<ImpressionData> impressionDataList;

  std::string ToJsonText() const;
  // std::nullopt when the text is not a JSON object; entries that are not objects are skipped.
  static std::optional<ImpressionDataContainer> FromJsonText(std::string_view text);
};

}  // namespace TarvoGM::Models::UpdateSession
