/*
 * Serves canned HTTP answers on a loopback port through libmicrohttpd, with one thread per
 * connection. The library calls OnRequest repeatedly for each request: first to create an
 * Exchange, then with pieces of the body, and at last with no data, when the answer is fetched,
 * delayed and queued. OnCompleted frees the Exchange. One mutex guards the recorded requests and
 * the stop flag, which the destructor sets before stopping the daemon so that delayed answers do
 * not hold it up.
 */
#include "tests/engine/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cctype>
#include <chrono>
#include <cstring>

namespace net_test {
namespace {

struct Exchange {
  ReceivedRequest request;
};

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* request = static_cast<ReceivedRequest*>(cls);
  std::string name = key;
  // HTTP header names ignore case. The inner cast is needed because tolower is undefined for
  // negative values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  request->headers[name] = value != nullptr ? value : "";
  return MHD_YES;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** state) {
  auto* server = static_cast<LoopbackServer*>(cls);
  // The state is null only on the first call for a request, before the body is read.
  if (*state == nullptr) {
    auto* exchange = new Exchange;
    exchange->request.method = method;
    exchange->request.path = url;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &exchange->request);
    *state = exchange;
    return MHD_YES;
  }
  auto* exchange = static_cast<Exchange*>(*state);
  if (*uploadSize > 0) {
    exchange->request.body.append(uploadData, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  CannedAnswer answer = server->Answer(exchange->request);
  server->Sleep(answer.delayMs);
  // The library must copy the body, because answer is gone before sending has to be finished.
  MHD_Response* response =
      MHD_create_response_from_buffer(answer.body.size(), answer.body.data(), MHD_RESPMEM_MUST_COPY);
  for (auto& [name, value] : answer.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  MHD_Result result = MHD_queue_response(connection, answer.status, response);
  // The queued response holds its own reference, so this gives up only the local one.
  MHD_destroy_response(response);
  return result;
}

void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<Exchange*>(*state);
  *state = nullptr;
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : _handler(std::move(handler)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets the system choose a free port, which is read back below.
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  _daemon = MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr, nullptr,
                             &OnRequest, this, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_COMPLETED,
                             &OnCompleted, nullptr, MHD_OPTION_END);
  if (_daemon == nullptr) return;
  const MHD_DaemonInfo* info = MHD_get_daemon_info(_daemon, MHD_DAEMON_INFO_BIND_PORT);
  _port = info != nullptr ? info->port : 0;
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(_mutex);
    // Set under the lock, so a thread in Sleep cannot test the flag and then miss the wake-up.
    _stopping = true;
  }
  _wake.notify_all();
  if (_daemon != nullptr) MHD_stop_daemon(_daemon);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<ReceivedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

CannedAnswer LoopbackServer::Answer(ReceivedRequest request) {
  // The handler runs outside the lock, so calls from several connections can overlap.
  CannedAnswer answer = _handler(request);
  std::lock_guard lock(_mutex);
  _requests.push_back(std::move(request));
  return answer;
}

void LoopbackServer::Sleep(int ms) {
  if (ms <= 0) return;
  std::unique_lock lock(_mutex);
  // Waiting releases the mutex, so other requests can be recorded meanwhile.
  _wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _stopping; });
}

}  // namespace net_test
