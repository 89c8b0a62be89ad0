#pragma once
// foundation/log/TavLog.h — the one logger of the service layer and the game.
//
// Each component owns a TavLog named after itself with a threshold. A line reads
//     "[Name] [Prefix]: message"      or, with no prefix,      "[Name] : message"
// and debug lines carry "[DEBUG] " in front and go to the warning channel. Nothing at all is written
// while the process-wide switch IsDebugModeOn() is off (the default).
#include <string>
#include <string_view>

#include "foundation/log/DebugLevels.h"

namespace TarvoLog {

class TavLog {
 public:
  TavLog(std::string componentName, DebugLevels debugLevel);

  static bool IsDebugModeOn();
  static void SetIsDebugModeOn(bool on);

  DebugLevels DebugLevel;  // the threshold; public like the field it stands for

  // The tag: "[name] ", or "" for an empty name. SetComponentName stores a raw name.
  std::string ComponentName() const;
  void SetComponentName(std::string name) { _componentName = std::move(name); }

  void Debug(std::string_view log, std::string_view prefix = {}) const;
  void Info(std::string_view log, std::string_view prefix = {}) const;
  void Warning(std::string_view log, std::string_view prefix = {}) const;
  void Error(std::string_view log, std::string_view prefix = {}) const;

 private:
  void Write(DebugLevels level, std::string_view log, std::string_view prefix) const;

  std::string _componentName;
};

}  // namespace TarvoLog
