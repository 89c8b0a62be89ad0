/*
 * Keeps the pending faults of each endpoint. Apply sets them and Take uses them up, one request at
 * a time; both lock the mutex, since control and tracker requests run in parallel.
 */
#include "tools/gm-dev-server/FaultPlan.h"

namespace gmdev {

const std::vector<std::string>& FaultPlan::Ops() {
  static const std::vector<std::string> ops = {"fail",  "malformed", "echo",    "code",
                                               "delay", "hold",      "release", "reset"};
  return ops;
}

std::string FaultPlan::Apply(const std::string& op, const std::string& endpoint, int count, int ms,
                             const std::string& value) {
  if (op == "reset") {
    Reset();
    return {};
  }
  if (endpoint.empty()) return "missing endpoint";
  if (count < 0 || ms < 0) return "count and ms must not be negative";
  std::lock_guard lock(_mutex);
  EndpointFaults& faults = _faults[endpoint];
  if (op == "fail") {
    faults.fail = count;
  } else if (op == "malformed") {
    faults.malformed = count;
  } else if (op == "echo") {
    faults.echo = count;
  } else if (op == "code") {
    if (value.empty()) return "missing value";
    faults.codeCount = count;
    faults.codeValue = value;
  } else if (op == "delay") {
    faults.delayMs = ms;
    faults.delayCount = count;
  } else if (op == "hold") {
    faults.holdCount = count;
    // A count of 0 holds every request, 3 just the next three.
    faults.holdEvery = count == 0;
  } else if (op == "release") {
    faults.holdCount = 0;
    faults.holdEvery = false;
  } else {
    return "unknown op '" + op + "' (fail, malformed, echo, code, delay, hold, release, reset)";
  }
  return {};
}

void FaultPlan::Reset() {
  std::lock_guard lock(_mutex);
  _faults.clear();
}

FaultAction FaultPlan::Take(const std::string& endpoint) {
  std::lock_guard lock(_mutex);
  FaultAction action;
  auto found = _faults.find(endpoint);
  if (found == _faults.end()) return action;
  EndpointFaults& faults = found->second;
  // With 200 ms and a count of 2, two requests wait and the second clears delayMs. A count of 0
  // never reaches the decrement, so the delay stays.
  if (faults.delayMs > 0) {
    action.delayMs = faults.delayMs;
    if (faults.delayCount > 0 && --faults.delayCount == 0) faults.delayMs = 0;
  }
  if (faults.holdEvery || faults.holdCount > 0) {
    action.hold = true;
    if (faults.holdCount > 0) --faults.holdCount;
  }
  // A request gets at most one of these outcomes, on top of any delay or hold. With one fail and
  // one malformed pending, the first request fails and the second gets the malformed body.
  if (faults.fail > 0) {
    --faults.fail;
    action.fail = true;
  } else if (faults.malformed > 0) {
    --faults.malformed;
    action.malformed = true;
  } else if (faults.echo > 0) {
    --faults.echo;
    action.echo = true;
  } else if (faults.codeCount > 0) {
    --faults.codeCount;
    action.returnCode = faults.codeValue;
  }
  return action;
}

}  // namespace gmdev
