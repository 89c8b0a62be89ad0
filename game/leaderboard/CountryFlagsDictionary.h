#pragma once
// game/leaderboard/CountryFlagsDictionary.h — lower-case country code to flag, as authored.
#include <string>

#include "foundation/utils/SerializableDictionary.h"
#include "game/leaderboard/CountryFlag.h"

namespace Game::Scripts::Models::Leaderboards {

class CountryFlagsDictionary : public TarvoUtils::SerializableDictionary<std::string, CountryFlag> {};

}  // namespace Game::Scripts::Models::Leaderboards
