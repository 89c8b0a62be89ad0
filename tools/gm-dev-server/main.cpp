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
#include "tools/gm-dev-server/console/DevConsole.h"

namespace {

// Blocks the stop signals in every thread (the server's threads inherit the mask), so the main
// thread can wait for them synchronously instead of acting inside a signal handler.
sigset_t BlockStopSignals() {
  // A stop signal that arrives after this mask is set stays pending until sigwait takes it, so one
  // sent during server start is not lost.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the client has closed would otherwise raise SIGPIPE and end the
  // process; ignored, the write fails with an error instead.
  signal(SIGPIPE, SIG_IGN);
  return signals;
}

// Builds the server from the bottom up, then sleeps until a stop signal; returns 1 if any start
// step fails. The objects refer to one another, so declaration order matters: locals are destroyed
// in reverse, which takes the server down before the console its handler calls.
int Run(const gmdev::DevServerOptions& options) {
  using namespace gmdev;
  GmDevConfig config;
  DevSettings settings;
  std::string error = GmDevConfig::Load(options.configPath, config);
  // Each step runs only while error is empty, so the first failure is the one reported and the
  // database is not opened after a bad config or settings file.
  if (error.empty()) error = DevSettings::Load(options.settingsPath, settings);
  GmStore store;
  if (error.empty()) error = store.Open(options.db);
  if (!error.empty()) {
    synclog::Error(error);
    return 1;
  }
  // settings is moved from here on; later code must go through liveSettings.
  LiveSettings liveSettings(std::move(settings));
  GmBackend backend(config, liveSettings, store);
  DevRouter router(backend);
  // Faults given on the command line are applied before the server starts, so they are in place
  // for the first request.
  for (const FaultFlag& fault : options.faults)
    router.Faults().Apply(fault.op, fault.endpoint, fault.count, fault.ms, fault.value);
  DevConsole console({store, liveSettings, router, config, options.db, options.bind, options.consoleDir});
  error = console.Open();
  if (!error.empty()) {
    synclog::Error(error);
    return 1;
  }
  if (!options.IsLoopbackBind()) {
    synclog::Warning(
        fmt::format("--bind {0}: the backend and its console, which can change what every game receives, "
                    "are reachable from other machines",
                    options.bind));
  }

  // Must come before server.Start: threads copy the signal mask when they are created, and one
  // without it could take SIGTERM and end the process before the orderly stop below.
  sigset_t stopSignals = BlockStopSignals();
  DevHttpServer server([&console](const DevRequest& request) { return console.Answer(request); });
  error = server.Start(options.bind, static_cast<std::uint16_t>(options.port));
  if (!error.empty()) {
    synclog::Error(error);
    return 1;
  }
  if (options.printPort) {
    // Printed only once Start has succeeded, with the port the server reports. The flush matters
    // when stdout is a pipe, which is fully buffered: a program waiting for this line would
    // otherwise not see it.
    std::printf("listening %s:%u\n", options.bind.c_str(), static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
  }
  synclog::Info(fmt::format("gm-dev-server listening on http://{0}:{1}/tracker for gameId {2}, database {3}",
                            options.bind, server.Port(), config.gameId, options.db));
  synclog::Info(fmt::format("console: http://{0}:{1}/console", options.bind, server.Port()));
  int signalNumber = 0;
  sigwait(&stopSignals, &signalNumber);
  synclog::Info(fmt::format("gm-dev-server stopping (signal {0})", signalNumber));
  router.Stop();
  server.Stop();
  return 0;
}

}  // namespace

// Exit codes: 2 for bad arguments, with the usage on stderr; 0 for help, with the usage on stdout;
// otherwise the result of Run.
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
