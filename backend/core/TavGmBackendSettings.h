#pragma once
// backend/core/TavGmBackendSettings.h — where the backend is and who this game is to it.
//
// Read, in rising precedence, from:
//   1. the config file assets/backend/gm-config.json: {"gameId", "secretKey", "baseUrl",
//      optionally "androidStorePagePrefix", "iosStorePagePrefix"}; its defaults point at the local
//      development backend;
//   2. the environment: BOXWIND_GM_URL, BOXWIND_GM_GAME_ID, BOXWIND_GM_SECRET;
//   3. the command line: --backend-url URL, installed with SetTrackerUrlOverride.
// A base URL must be http(s) and end with "/tracker"; a game id must be a positive decimal
// integer. A bad value from any source is logged and the lower-precedence value is kept.
//
// The secret key is never logged, not even in the error about a bad source.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace TarvoGM {

class TavGmBackendSettings {
 public:
  using Environment = std::function<std::optional<std::string>(std::string_view name)>;

  // The config file under the assets root, without its ".json".
  static constexpr std::string_view DefaultConfigResource = "backend/gm-config";
  static constexpr std::string_view DefaultAndroidStorePagePrefix = "https://play.google.com/store/apps/details?id=";
  static constexpr std::string_view DefaultIosStorePagePrefix = "https://apps.apple.com/app/id";

  // A secret key shorter than this is easy to guess and, being short, may also occur in ordinary
  // text; the game warns about it at start-up (it is still used and redacted).
  static constexpr std::size_t RecommendedSecretLength = 16;

  int GameId = 0;
  std::string SecretKey;
  std::string TrackerUrl;                                             // base URL, ends with "/tracker"
  std::string AndroidStorePagePrefix{DefaultAndroidStorePagePrefix};  // the store id is appended
  std::string IosStorePagePrefix{DefaultIosStorePagePrefix};          // the store id is appended

  // Reads the file (a missing or bad file is logged and leaves the fields as they are) and then
  // the environment (the process environment when none is given).
  static TavGmBackendSettings Load(const std::string& configPath, const Environment& environment = {});

  // The process-wide settings: loaded on first use from the assets root, the environment and the
  // command-line override.
  static const TavGmBackendSettings& Current();
  static void SetCurrent(TavGmBackendSettings settings);
  // From --backend-url. False (logged) when the URL is unusable; the settings then stay as they are.
  static bool SetTrackerUrlOverride(std::string_view url);

  static bool IsValidTrackerUrl(std::string_view url);
  // True when the URL's host is a loopback address (127.x.x.x, ::1 or "localhost").
  static bool IsLoopbackUrl(std::string_view url);
};

}  // namespace TarvoGM
