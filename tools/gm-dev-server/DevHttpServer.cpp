/*
 * Runs an embedded libmicrohttpd server and turns each HTTP exchange into one handler call. The
 * library calls OnRequest several times per request: first to set up an Exchange, then once per
 * piece of body, and finally with no data left, when the DevRequest is built, the CORS rules are
 * applied and the reply is queued. OnCompleted frees the Exchange. Connections run on their own
 * threads, so the handler must cope with being called concurrently.
 */
#include "tools/gm-dev-server/DevHttpServer.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include "tools/gm-dev-server/TrackerCors.h"

namespace gmdev {
namespace {

// State of one request between OnRequest calls, kept in the library's per-request pointer and
// owned by it until OnCompleted.
struct Exchange {
  std::string body;
  bool tooLarge = false;
};

// Without an explicit contentType the type is guessed from the first character: a body starting
// with '{' or '[' is sent as application/json, anything else, including an empty body, as
// text/plain.
MHD_Result Send(MHD_Connection* connection, const HttpReply& reply, const TrackerCors::Headers& extra = {}) {
  // The library must copy the body because the reply is often a temporary that dies before the
  // bytes are sent.
  MHD_Response* response =
      MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  bool isJson = !reply.body.empty() && (reply.body.front() == '{' || reply.body.front() == '[');
  const char* type = isJson ? "application/json" : "text/plain";
  MHD_add_response_header(response, "Content-Type", reply.contentType.empty() ? type : reply.contentType.c_str());
  for (const auto& [name, value] : extra) MHD_add_response_header(response, name.c_str(), value.c_str());
  MHD_Result result = MHD_queue_response(connection, reply.status, response);
  // Drops only this function's reference; a queued response keeps its own until it has been sent.
  MHD_destroy_response(response);
  return result;
}

std::string Header(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value != nullptr ? value : "";
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** state) {
  auto* server = static_cast<DevHttpServer*>(cls);
  // The first call carries only the request line and headers. Answering MHD_YES without queuing a
  // response asks for the body.
  if (*state == nullptr) {
    *state = new Exchange;
    return MHD_YES;
  }
  auto* exchange = static_cast<Exchange*>(*state);
  // Zeroing the size tells the library that the piece was consumed. The limit is tested before
  // appending, so a body of exactly MaxBodyBytes still passes, and tooLarge stays set, so a later
  // small piece cannot be appended after a dropped one.
  if (*uploadSize > 0) {
    // Keep reading (and dropping) an oversized body so the client gets the 413 instead of a reset.
    if (exchange->body.size() + *uploadSize > DevHttpServer::MaxBodyBytes) exchange->tooLarge = true;
    if (!exchange->tooLarge) exchange->body.append(uploadData, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  if (exchange->tooLarge) {
    return Send(connection, {413, R"({"ServerReturnCode":1,"message":"request body too large"})"});
  }
  DevRequest request{method,
                     url,
                     std::move(exchange->body),
                     Header(connection, MHD_HTTP_HEADER_HOST),
                     Header(connection, "Origin"),
                     Header(connection, MHD_HTTP_HEADER_CONTENT_TYPE)};
  TrackerCors::Headers cors = TrackerCors::HeadersFor(request);
  // A preflight never reaches the handler: it gets 204 with the CORS headers, or 403 when
  // HeadersFor granted none.
  if (TrackerCors::IsPreflight(request)) return Send(connection, {cors.empty() ? 403u : 204u, ""}, cors);
  return Send(connection, server->GetHandler()(request), cors);
}

// Also runs when a connection breaks off early, so a half-received body is freed too.
void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<Exchange*>(*state);
  *state = nullptr;
}

}  // namespace

std::string DevHttpServer::Start(const std::string& address, std::uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &socketAddress.sin_addr) != 1) {
    return fmt::format("'{0}' is not an IPv4 address", address);
  }
  // Cleared first so that a failure which sets no errno is not reported with a stale reason.
  errno = 0;
  // The socket address decides where to listen. The daemon keeps the raw this pointer, so the
  // object must stay in place until Stop.
  _daemon = MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD, port, nullptr, nullptr,
                             &OnRequest, this, MHD_OPTION_SOCK_ADDR, &socketAddress, MHD_OPTION_NOTIFY_COMPLETED,
                             &OnCompleted, nullptr, MHD_OPTION_CONNECTION_TIMEOUT, 60u, MHD_OPTION_END);
  if (_daemon == nullptr) {
    return fmt::format("cannot listen on {0}:{1}: {2}", address, port,
                       errno != 0 ? std::strerror(errno) : "unknown error");
  }
  // With port 0 the system picks the port, so the real one has to be asked for after binding.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(_daemon, MHD_DAEMON_INFO_BIND_PORT);
  _port = info != nullptr ? info->port : port;
  return {};
}

// Waits for the connection threads to finish, so a handler that is still blocked delays the
// return. Calling it twice, or before Start, does nothing.
void DevHttpServer::Stop() {
  if (_daemon == nullptr) return;
  MHD_stop_daemon(_daemon);
  _daemon = nullptr;
}

}  // namespace gmdev
