/*
 * Loads flags keyed by country code and serves lookups and random draws from them. Keys are
 * lowered once when read and each lookup lowers its code the same way, so matching ignores case. A
 * missing table or unknown code yields the default flag.
 */
#include "game/leaderboard/CountryFlagsContainer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Assets.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Template.h"
#include "game/leaderboard/LeaderboardRandom.h"

namespace Game::Scripts::Models::Leaderboards {

namespace {
std::string ToLower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}
}  // namespace

CountryFlagsContainer::CountryFlagsContainer() : _log("CountryFlagsContainer", TarvoLog::DebugLevels::Error) {}

std::shared_ptr<const CountryFlagsContainer> CountryFlagsContainer::Load(std::string_view resourcePath,
                                                                         std::string* error) {
  auto source = engine::Assets::LoadTemplate(resourcePath, error);
  if (!source) return nullptr;
  // Filled before it is handed out, so an AssetError while reading returns null and never a
  // half-read container.
  auto container = std::make_shared<CountryFlagsContainer>();
  try {
    engine::RefResolver resolver;
    engine::FieldReader reader(source->root, source->file, "", resolver);
    container->ReadFields(reader);
    reader.CheckAllRead({});
    resolver.ResolveAll();
  } catch (const engine::AssetError& e) {
    // A broken asset is reported to the caller, which falls back to default flags.
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
  return container;
}

void CountryFlagsContainer::ReadFields(engine::FieldReader& fields) {
  fields.Field("defaultFlag", _defaultFlag);
  if (fields.Has("flags")) {
    CountryFlagsDictionary flags;
    fields.Field("flags", flags);
    // Codes are looked up in lower case, so an authored "DE" must still be found.
    CountryFlagsDictionary lowered;
    // Codes that differ only in case, such as "DE" and "de", become one entry, and the one visited
    // last wins.
    for (const auto& [code, flag] : flags) lowered[ToLower(code)] = flag;
    _flags = std::move(lowered);
  }
}

// The reference points into this container and must not outlive it. An empty code is logged and
// then looked up as "nan".
const CountryFlag& CountryFlagsContainer::GetFlag(std::string_view countryCode) const {
  std::string code(countryCode);
  if (code.empty()) {
    _log.Error("Country Code is NULL or EMPTY!!!");
    code = "NaN";
  }
  if (!_flags) return _defaultFlag;
  const CountryFlag* flag = _flags->Find(ToLower(code));
  return flag != nullptr ? *flag : _defaultFlag;
}

std::string CountryFlagsContainer::GetRandomCountryCode() const {
  // An empty table must return before the draw, since no index would be valid. Otherwise the
  // result is a lower-case code.
  if (!_flags || _flags->Count() == 0) return {};
  // The dictionary's own order is not stable across builds; sorting keeps a seeded draw
  // reproducible.
  std::vector<std::string> codes = _flags->Keys();
  std::sort(codes.begin(), codes.end());
  return codes[Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardRandom::Index(codes.size())];
}

}  // namespace Game::Scripts::Models::Leaderboards
