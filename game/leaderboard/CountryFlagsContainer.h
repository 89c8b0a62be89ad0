#pragma once
// game/leaderboard/CountryFlagsContainer.h — the authored set of country flags (a data asset).
//
// File form (a resource path such as "Data/Leaderboard/CountryFlags"):
//   { "defaultFlag": { "color": [...] },
//     "flags": { "keys": ["de", "fr", "row", ...], "values": [ { "color": [...] }, ... ] } }
// The code "row" (rest of the world) is the player's own flag.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/log/TavLog.h"
#include "game/leaderboard/CountryFlag.h"
#include "game/leaderboard/CountryFlagsDictionary.h"

namespace engine {
class FieldReader;
}

namespace Game::Scripts::Models::Leaderboards {

class CountryFlagsContainer {
 public:
  // nullptr with *error set when the file is missing or malformed.
  static std::shared_ptr<const CountryFlagsContainer> Load(std::string_view resourcePath, std::string* error = nullptr);

  CountryFlagsContainer();

  const std::optional<CountryFlagsDictionary>& Flags() const { return _flags; }
  const CountryFlag& DefaultFlag() const { return _defaultFlag; }
  void SetDefaultFlag(CountryFlag flag) { _defaultFlag = std::move(flag); }
  void SetFlags(std::optional<CountryFlagsDictionary> flags) { _flags = std::move(flags); }

  // The flag of the code, looked up in lower case; the default flag when the code is unknown or
  // there is no dictionary. An empty code is an authoring slip: it is logged and read as "NaN".
  const CountryFlag& GetFlag(std::string_view countryCode) const;
  // A uniformly random code of the dictionary; "" when there is none to pick from.
  std::string GetRandomCountryCode() const;

  void ReadFields(engine::FieldReader& fields);

 private:
  CountryFlag _defaultFlag;
  std::optional<CountryFlagsDictionary> _flags;  // none: every lookup gives the default flag
  TarvoLog::TavLog _log;
};

}  // namespace Game::Scripts::Models::Leaderboards
