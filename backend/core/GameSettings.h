#pragma once
// backend/core/GameSettings.h — the backend controller's editor record of game-wide switches.
//
// Plain data: the controller reads it from its scene fields and turns it into the
// TavGmGameSettings the client starts with.
#include <string>

namespace TarvoGM {

struct GameSettings {
  std::string AppStoreId;                  // store id for the update page; empty by default
  bool PersistentProgressEnabled = false;  // keep unfinished progress across runs
  bool SubscriptionEnabled = false;
  bool LegacyMarketingEnabled = false;  // selects the older session report
};

}  // namespace TarvoGM
