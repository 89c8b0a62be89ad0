#pragma once
// Routes one HTTP request: "/tracker/<endpoint>" to the backend (through the injected faults),
// "/_control" to the fault plan and "/_stats" to the request statistics.
//
// /_control (POST form): op=fail|malformed|code|delay|hold|release|reset|resetStats, endpoint=NAME,
//   count=N, ms=MS, value=JSON literal (for op=code). Answers {"ok": true} or 400 {"ok": false, "error": ...}.
// /_stats (GET or POST): the RequestStats JSON; an endpoint with requests held right now also has
//   "held": N, so a test knows when its request has arrived and waits.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "tools/gm-dev-server/FaultPlan.h"
#include "tools/gm-dev-server/GmBackend.h"
#include "tools/gm-dev-server/HttpReply.h"
#include "tools/gm-dev-server/RequestStats.h"

namespace gmdev {

class DevRouter {
 public:
  static constexpr const char* MalformedBody = "<html>this is not JSON";

  explicit DevRouter(GmBackend& backend) : _backend(backend) {}

  HttpReply Route(const std::string& method, const std::string& path, const std::string& body);
  FaultPlan& Faults() { return _faults; }
  // Wakes requests that wait on an injected delay or hold; later ones are skipped.
  void Stop();

 private:
  HttpReply Tracker(const std::string& method, const std::string& endpoint, const std::string& body);
  HttpReply Control(const std::string& body);
  nlohmann::json StatsWithHolds();
  void Sleep(int ms);
  void Hold(const std::string& endpoint);
  void Release(const std::string& endpoint);  // empty: every endpoint

  GmBackend& _backend;
  FaultPlan _faults;
  RequestStats _stats;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::map<std::string, int> _held;       // requests waiting in Hold now, per endpoint
  std::map<std::string, long> _releases;  // bumped by each release; a held request waits for a change
  bool _stopping = false;
};

}  // namespace gmdev
