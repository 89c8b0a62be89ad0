// Feeds arbitrary bytes, as a stored settings value, to the readers of the session record queue
// and of the raw impressions. What they read must write back to a text that reads again to the
// same records: otherwise a queue read once from a damaged store could lose records later.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "backend/reporting/models/ImpressionDataContainer.h"
#include "backend/reporting/models/SentSessionDataContainer.h"

using namespace TarvoGM::Models::UpdateSession;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto queue = SentSessionDataContainer::FromJsonText(text)) {
    auto again = SentSessionDataContainer::FromJsonText(queue->ToJsonText());
    if (!again || again->SentImpressionDataList().size() != queue->SentImpressionDataList().size()) std::abort();
    // Texts may change on writing (invalid UTF-8 is replaced), numbers must not.
    for (std::size_t i = 0; i < queue->SentImpressionDataList().size(); ++i) {
      if (queue->SentImpressionDataList()[i].Duration() != again->SentImpressionDataList()[i].Duration()) std::abort();
    }
    // Removing one record per key read leaves nothing behind.
    std::vector<std::string> keys;
    for (const SentSessionData& record : again->SentImpressionDataList()) keys.push_back(record.Key());
    for (const std::string& key : keys)
      if (!again->RemoveLast(key)) std::abort();
    if (!again->SentImpressionDataList().empty()) std::abort();
  }
  if (auto impressions = ImpressionDataContainer::FromJsonText(text)) {
    auto again = ImpressionDataContainer::FromJsonText(impressions->ToJsonText());
    if (!again || again->impressionDataList.size() != impressions->impressionDataList.size()) std::abort();
  }
  return 0;
}
