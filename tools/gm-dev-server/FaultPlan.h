#pragma once
// Faults that tests switch on per endpoint, from flags at start or from /_control while running.
//
// fail N       the next N requests answer HTTP 500 (envelope code -1) without being processed
// malformed N  the next N requests answer HTTP 200 with a body that is not JSON
// code N V     the next N requests are processed but their "ServerReturnCode" becomes V
//              (a JSON literal: 3, "0", ...)
// echo N      the next N requests answer HTTP 400 with the request's own body, as some backends
//              do in their errors (the form carries the secret key)
// delay MS [N] requests wait MS milliseconds before being answered; N = 0 means until reset
// hold [N]     the next N requests (N = 0: every one) wait until "release" (or "reset") lets
//              them go; tests then decide the order of events instead of guessing a duration
// release      lets the held requests of the endpoint go and holds no more
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gmdev {

struct FaultAction {
  int delayMs = 0;
  bool hold = false;
  bool fail = false;
  bool malformed = false;
  bool echo = false;
  std::optional<std::string> returnCode;  // JSON literal replacing "ServerReturnCode"
};

class FaultPlan {
 public:
  // The op names Apply takes, for pages that offer them.
  static const std::vector<std::string>& Ops();

  // Returns an error text, empty on success.
  std::string Apply(const std::string& op, const std::string& endpoint, int count, int ms, const std::string& value);
  void Reset();
  // Consumes one request's worth of the endpoint's faults.
  FaultAction Take(const std::string& endpoint);

 private:
  struct EndpointFaults {
    int fail = 0;
    int malformed = 0;
    int echo = 0;
    int codeCount = 0;
    std::string codeValue;
    int delayMs = 0;
    int delayCount = 0;  // 0 = every request until reset
    int holdCount = 0;
    bool holdEvery = false;
  };

  std::mutex _mutex;
  std::map<std::string, EndpointFaults> _faults;
};

}  // namespace gmdev
