#pragma once
// game/leaderboard/CountryFlag.h — a country's flag as a row shows it.
#include "game/leaderboard/ImageLook.h"

namespace Game::Scripts::Models::Leaderboards {

using CountryFlag = Protokit::TarvoFakeLeaderboard::UI::ImageLook;

}  // namespace Game::Scripts::Models::Leaderboards
