/*
 * Keeps session records in insertion order, removes them by key and converts the whole queue to
 * and from JSON text. Reading passes each list entry to SentSessionData::FromJson and leaves out
 * those it rejects, so one bad entry does not cost the rest of the queue.
 */
#include "backend/reporting/models/SentSessionDataContainer.h"

#include <algorithm>
#include <iterator>

namespace TarvoGM::Models::UpdateSession {

bool SentSessionDataContainer::RemoveLast(const std::string& key) {
  auto found = std::find_if(_sentImpressionDataList.rbegin(), _sentImpressionDataList.rend(),
                            [&key](const SentSessionData& record) { return record.Key() == key; });
  if (found == _sentImpressionDataList.rend()) return false;
  // A reverse iterator's base() points one element past the one it refers to, hence the step by
  // next first. For keys A, B, A and a search for A, found refers to index 2, found.base() would
  // be the end, and next(found).base() is index 2, the element to erase.
  _sentImpressionDataList.erase(std::next(found).base());
  return true;
}

std::string SentSessionDataContainer::ToJsonText() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SentSessionData& record : _sentImpressionDataList) list.push_back(record.ToJson());
  return nlohmann::ordered_json{{"impressionDataList", std::move(list)}}.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<SentSessionDataContainer> SentSessionDataContainer::FromJsonText(std::string_view text,
                                                                               std::size_t* skipped) {
  // Reset before parsing, so the caller reads 0 even when the text is rejected or holds no list.
  if (skipped != nullptr) *skipped = 0;
  std::optional<JsonValue> json = TavGmJson::Parse(text);
  if (!json || !json->is_object()) return std::nullopt;
  SentSessionDataContainer container;
  auto list = json->find("impressionDataList");
  if (list == json->end() || !list->is_array()) return container;
  for (const JsonValue& entry : *list) {
    if (std::optional<SentSessionData> record = SentSessionData::FromJson(entry)) {
      container._sentImpressionDataList.push_back(std::move(*record));
    } else if (skipped != nullptr) {
      ++*skipped;
    }
  }
  return container;
}

}  // namespace TarvoGM::Models::UpdateSession
