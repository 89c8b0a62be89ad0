/*
 * Reads one league's name, size and progress range from authored data, asking for each of the four
 * as a required field.
 */
#include "game/leaderboard/LeagueData.h"

#include "engine/core/FieldReader.h"

namespace Protokit::TarvoFakeLeaderboard::UI {

void LeagueData::ReadFields(engine::FieldReader& fields) {
  fields.Required("LeagueName", LeagueName);
  fields.Required("PlayerCount", PlayerCount);
  fields.Required("MINProgressAmount", MINProgressAmount);
  fields.Required("MAXProgressAmount", MAXProgressAmount);
}

}  // namespace Protokit::TarvoFakeLeaderboard::UI
