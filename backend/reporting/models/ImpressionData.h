#pragma once
// backend/reporting/models/ImpressionData.h — the ads watched for one ad network and ad format.
//
// Stored and sent as JSON with one-letter field names ("g", "n", "f", "c", "r") to keep the queued
// session records small. An empty text stands for "none" (the network's group or format may be
// unknown).
#include <cstdint>
#include <string>

#include "backend/core/TavGmJson.h"

namespace TarvoGM::Models::UpdateSession {

class ImpressionData {
 public:
  ImpressionData() = default;
  ImpressionData(std::string adGroupType, std::string adNetwork, std::string adUnitFormat, std::int32_t watchCount,
                 double adRevenue);

  const std::string& AdGroupType() const { return _adGroupType; }
  const std::string& AdNetwork() const { return _adNetwork; }
  const std::string& AdUnitFormat() const { return _adUnitFormat; }
  std::int32_t WatchCount() const { return _watchCount; }
  double AdRevenue() const { return _adRevenue; }

  // Adds another note of the same network and format: counts saturate instead of wrapping.
  void Add(std::int32_t watchCount, double adRevenue);

  // Fields in their documented order ("g", "n", "f", "c", "r"): a peer may read them by position.
  nlohmann::ordered_json ToJson() const;
  // Lenient: a missing field or one of the wrong type keeps its default.
  static ImpressionData FromJson(const JsonValue& json);

 private:
  std::string _adGroupType;
  std::string _adNetwork;
  std::string _adUnitFormat;
  std::int32_t _watchCount = 0;
  double _adRevenue = 0.0;
};

}  // namespace TarvoGM::Models::UpdateSession
