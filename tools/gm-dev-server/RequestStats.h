#pragma once
// What clients sent, per endpoint, for tests to assert on through /_stats.
//
// The secret key's value is masked: the stats are readable by anything on the machine, and the
// key is only ever meant to travel in the request form.
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/HttpForm.h"

namespace gmdev {

class RequestStats {
 public:
  void Record(const std::string& endpoint, const engine::net::HttpForm& form);
  void Reset();
  // {"total": N, "endpoints": {name: {"count": N, "lastForm": {...}, "lastFieldOrder": [...]}}}
  nlohmann::json ToJson() const;

 private:
  struct EndpointStats {
    long count = 0;
    engine::net::HttpForm lastForm;
  };

  mutable std::mutex _mutex;
  std::map<std::string, EndpointStats> _endpoints;
  long _total = 0;
};

}  // namespace gmdev
