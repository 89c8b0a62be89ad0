#pragma once
// A tiny HTTP server on 127.0.0.1 for the HTTP client tests: it records every request as it
// arrived on the wire (headers and raw body) and answers what the test's handler says.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct MHD_Daemon;

namespace net_test {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  bool HasHeader(const std::string& name) const { return headers.count(name) != 0; }
};

struct CannedAnswer {
  unsigned status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int delayMs = 0;  // wait before answering (cut short when the server stops)
};

inline CannedAnswer Reply(unsigned status, std::string body) {
  CannedAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

class LoopbackServer {
 public:
  using Handler = std::function<CannedAnswer(const ReceivedRequest&)>;

  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool IsRunning() const { return _daemon != nullptr; }
  std::uint16_t Port() const { return _port; }
  std::string Url(const std::string& path) const;
  std::vector<ReceivedRequest> Requests() const;

  // Called from the server's threads.
  CannedAnswer Answer(ReceivedRequest request);
  void Sleep(int ms);

 private:
  Handler _handler;
  MHD_Daemon* _daemon = nullptr;
  std::uint16_t _port = 0;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  bool _stopping = false;
  std::vector<ReceivedRequest> _requests;
};

}  // namespace net_test
