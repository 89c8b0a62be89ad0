#pragma once
// libmicrohttpd underneath the development backend: one thread per connection (so an injected
// delay holds up only its own request), whole bodies collected before the handler runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/gm-dev-server/DevRequest.h"
#include "tools/gm-dev-server/HttpReply.h"

struct MHD_Daemon;

namespace gmdev {

class DevHttpServer {
 public:
  using Handler = std::function<HttpReply(const DevRequest& request)>;
  static constexpr std::size_t MaxBodyBytes = 16 * 1024 * 1024;  // larger bodies get 413

  explicit DevHttpServer(Handler handler) : _handler(std::move(handler)) {}
  ~DevHttpServer() { Stop(); }
  DevHttpServer(const DevHttpServer&) = delete;
  DevHttpServer& operator=(const DevHttpServer&) = delete;

  // Binds an IPv4 address; port 0 picks a free one. Returns an error text, empty on success.
  std::string Start(const std::string& address, std::uint16_t port);
  void Stop();
  std::uint16_t Port() const { return _port; }

  const Handler& GetHandler() const { return _handler; }

 private:
  Handler _handler;
  MHD_Daemon* _daemon = nullptr;
  std::uint16_t _port = 0;
};

}  // namespace gmdev
