#pragma once
// game/stats/StringStat.h — a text stat, and the base of the structured stats, which keep their
// value as JSON text in Current.
#include <string>
#include <typeinfo>

#include "game/stats/BaseStat.h"

namespace VelStats {

class StringStat : public BaseStat {
 public:
  explicit StringStat(std::string current) : _current(std::move(current)) {}

  const std::string& Current() const { return _current; }
  const std::type_info& GetStatType() const override { return typeid(std::string); }

  // Rebuilds the structured value from saved text; a plain text stat has nothing to rebuild.
  // False when the text cannot be read: the stat is then left exactly as it was, so one damaged
  // entry never costs the value the stat already holds.
  virtual bool Reconstruct(const std::string& value);

 protected:
  const void* GetValue(const std::type_info& /*type*/) const override { return &_current; }
  bool SetValue(const std::type_info& type, const void* value) override;

  // For the structured stats, which own what Current says.
  void SetCurrent(std::string current) { _current = std::move(current); }

 private:
  std::string _current;
};

}  // namespace VelStats
