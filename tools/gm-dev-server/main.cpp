// gm-dev-server: the game backend's wire format on loopback, for development and tests.
#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/gm-dev-server/DevHttpServer.h"
#include "tools/gm-dev-server/DevRouter.h"
#include "tools/gm-dev-server/DevServerOptions.h"
#include "tools/gm-dev-server/DevSettings.h"
#include "tools/gm-dev-server/GmBackend.h"
#include "tools/gm-dev-server/GmDevConfig.h"
#include "tools/gm-dev-server/GmStore.h"
#include "tools/gm-dev-server/SyncLog.h"

namespace {

// Blocks the stop signals in every thread (the server's threads inherit the mask), so the main
// thread can wait for them synchronously instead of acting inside a signal handler.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  return signals;
}

int Run(const gmdev::DevServerOptions& options) {
  using namespace gmdev;
  GmDevConfig config;
  DevSettings settings;
  std::string error = GmDevConfig::Load(options.configPath, config);
  if (error.empty()) error = DevSettings::Load(options.settingsPath, settings);
  GmStore store;
  if (error.empty()) error = store.Open(options.db);
  if (!error.empty()) {
    synclog::Error(error);
    return 1;
  }
  int gameId = config.gameId;
  GmBackend backend(std::move(config), std::move(settings), store);
  DevRouter router(backend);
  for (const FaultFlag& fault : options.faults) router.Faults().Apply(fault.op, fault.endpoint, fault.count, fault.ms, fault.value);

  sigset_t stopSignals = BlockStopSignals();
  DevHttpServer server([&router](const std::string& method, const std::string& path, const std::string& body) {
    return router.Route(method, path, body);
  });
  error = server.Start(options.bind, static_cast<std::uint16_t>(options.port));
  if (!error.empty()) {
    synclog::Error(error);
    return 1;
  }
  if (options.printPort) {
    std::printf("listening %s:%u\n", options.bind.c_str(), static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
  }
  synclog::Info(fmt::format("gm-dev-server listening on http://{0}:{1}/tracker for gameId {2}, database {3}",
                            options.bind, server.Port(), gameId, options.db));
  int signalNumber = 0;
  sigwait(&stopSignals, &signalNumber);
  synclog::Info(fmt::format("gm-dev-server stopping (signal {0})", signalNumber));
  router.Stop();
  server.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = gmdev::DevServerOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "gm-dev-server: %s\n%s", error.c_str(), gmdev::DevServerOptions::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(gmdev::DevServerOptions::Usage().c_str(), stdout);
    return 0;
  }
  return Run(*options);
}
