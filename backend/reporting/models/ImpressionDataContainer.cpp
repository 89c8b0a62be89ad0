/*
 * Turns the list of collected impressions into JSON text and back, leaving the fields of each
 * entry to ImpressionData. Reading separates unusable text, which gives no container, from a valid
 * object without a usable list, which gives an empty one.
 */
#include "backend/reporting/models/ImpressionDataContainer.h"

namespace TarvoGM::Models::UpdateSession {

std::string ImpressionDataContainer::ToJsonText() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ImpressionData& entry : impressionDataList) list.push_back(entry.ToJson());
  // With the replace handler, invalid UTF-8 in a text becomes the replacement character; the
  // default handler would throw here.
  return nlohmann::ordered_json{{"impressionDataList", std::move(list)}}.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<ImpressionDataContainer> ImpressionDataContainer::FromJsonText(std::string_view text) {
  std::optional<JsonValue> json = TavGmJson::Parse(text);
  if (!json || !json->is_object()) return std::nullopt;
  ImpressionDataContainer container;
  auto list = json->find("impressionDataList");
  if (list == json->end() || !list->is_array()) return container;
  for (const JsonValue& entry : *list)
    if (entry.is_object()) container.impressionDataList.push_back(ImpressionData::FromJson(entry));
  return container;
}

}  // namespace TarvoGM::Models::UpdateSession
