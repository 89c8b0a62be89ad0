#pragma once
// foundation/utils/InternetConnectionController.h — the process-wide connectivity watcher.
//
// Once initialized, it reads the engine's network reachability once a second of real time and
// raises StatusChanged when HasConnection() changes. A change between carrier and local network
// alone raises nothing.
#include <functional>

#include "engine/core/Signal.h"

namespace TarvoUtils {

class InternetConnectionController {
 public:
  static void Initialize();
  static bool HasConnection();
  static void SetHasConnection(bool value);  // raises StatusChanged when the value changes
  static engine::Sink<bool> StatusChanged();
  // Runs the action now when connected, otherwise once the connection comes back.
  static void DoAfterConnectionAvailable(std::function<void()> action);

  // Where reachability comes from (0 none, 1 carrier, 2 local network). By default the engine's
  // device report; the backend client widens it so that a loopback backend counts as reachable.
  using ReachabilitySource = std::function<int()>;
  static void SetReachabilitySource(ReachabilitySource source);
  static int ReadReachability();
  // Reads reachability now instead of at the next once-a-second check (after a source change).
  static void Refresh();
};

}  // namespace TarvoUtils
