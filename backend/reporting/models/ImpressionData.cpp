/*
 * Holds the watch count and revenue of one ad group, network and format, and carries them to and
 * from a compact JSON object. New amounts are merged in place by Add, ToJson writes the totals,
 * and FromJson rebuilds the entry through the lenient JsonFields readers, so unusable fields fall
 * back to defaults.
 */
#include "backend/reporting/models/ImpressionData.h"

#include <limits>

#include "backend/reporting/models/JsonFields.h"

namespace TarvoGM::Models::UpdateSession {

ImpressionData::ImpressionData(std::string adGroupType, std::string adNetwork, std::string adUnitFormat,
                               std::int32_t watchCount, double adRevenue)
    : _adGroupType(std::move(adGroupType)),
      _adNetwork(std::move(adNetwork)),
      _adUnitFormat(std::move(adUnitFormat)),
      _watchCount(watchCount),
      _adRevenue(adRevenue) {}

void ImpressionData::Add(std::int32_t watchCount, double adRevenue) {
  // Widened before adding, since a 32-bit sum could overflow. With 2147483647 stored and 1 added,
  // the sum is 2147483648 and the clamp stores 2147483647. A double holds any such sum exactly, so
  // the cast loses nothing.
  const std::int64_t sum = static_cast<std::int64_t>(_watchCount) + watchCount;
  _watchCount = JsonFields::ClampToInt32(static_cast<double>(sum));
  _adRevenue += adRevenue;
}

nlohmann::ordered_json ImpressionData::ToJson() const {
  return nlohmann::ordered_json{
      {"g", _adGroupType}, {"n", _adNetwork}, {"f", _adUnitFormat}, {"c", _watchCount}, {"r", _adRevenue}};
}

ImpressionData ImpressionData::FromJson(const JsonValue& json) {
  // A value that is not an object gives empty texts and zeros, because each reader finds no field
  // in it.
  return ImpressionData(JsonFields::TextOr(json, "g"), JsonFields::TextOr(json, "n"), JsonFields::TextOr(json, "f"),
                        JsonFields::Int32Or(json, "c"), JsonFields::DoubleOr(json, "r"));
}

}  // namespace TarvoGM::Models::UpdateSession
