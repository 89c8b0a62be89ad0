/*
 * Counts requests by endpoint, keeps the latest form of each and renders both as JSON. One mutex
 * guards the map and the total, so a report's total equals the sum of its counts.
 */
#include "tools/gm-dev-server/RequestStats.h"

namespace gmdev {

void RequestStats::Record(const std::string& endpoint, const engine::net::HttpForm& form) {
  std::lock_guard lock(_mutex);
  EndpointStats& stats = _endpoints[endpoint];
  ++stats.count;
  stats.lastForm = form;
  ++_total;
}

void RequestStats::Reset() {
  std::lock_guard lock(_mutex);
  _endpoints.clear();
  _total = 0;
}

nlohmann::json RequestStats::ToJson() const {
  std::lock_guard lock(_mutex);
  nlohmann::json endpoints = nlohmann::json::object();
  for (const auto& [name, stats] : _endpoints) {
    nlohmann::json form = nlohmann::json::object();
    nlohmann::json order = nlohmann::json::array();
    for (const auto& field : stats.lastForm.Fields()) {
      order.push_back(field.name);
      // A repeated field keeps its first value, while the order lists each occurrence: a=1 then
      // a=2 gives "1" and ["a", "a"].
      if (form.contains(field.name)) continue;
      form[field.name] = field.name == "secretKey" ? std::string("***") : field.value;
    }
    endpoints[name] = {{"count", stats.count}, {"lastForm", form}, {"lastFieldOrder", order}};
  }
  return {{"total", _total}, {"endpoints", endpoints}};
}

}  // namespace gmdev
