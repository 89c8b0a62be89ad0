#pragma once
// Setting edits kept in the backend's database, so a server restarted on the same --db hands out
// what was last saved instead of silently going back to the settings file. Each kept edit is
// checked again when it is applied (the file may have changed a game setting's type meanwhile).
#include <string>

#include "tools/gm-dev-server/LiveSettings.h"
#include "tools/gm-dev-server/console/ConsoleDb.h"
#include "tools/gm-dev-server/console/SettingEdit.h"

namespace gmdev {

class SavedSettingEdits {
 public:
  explicit SavedSettingEdits(ConsoleDb& db) : _db(db) {}

  // Creates the table. Returns an error text, empty on success.
  std::string Open();
  // Applies the kept edits in the order they were made; returns how many applied. One that no
  // longer passes is logged and left out.
  int ApplyTo(LiveSettings& settings);
  bool Save(const SettingEdit& edit);

 private:
  ConsoleDb& _db;
};

}  // namespace gmdev
