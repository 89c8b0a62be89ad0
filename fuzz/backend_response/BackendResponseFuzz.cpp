// Feeds arbitrary bytes, as a backend answer body, to everything that reads one before it is
// trusted: the envelope judgement, the initialize-answer reading and the game-settings overlay.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/core/TavGmGameSettings.h"
#include "backend/core/TavGmHelper.h"
#include "backend/core/TavGmInitializeResponse.h"
#include "backend/core/TavGmJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);

  TarvoGM::JsonDictionary result;
  TarvoGM::TavGmHelper::GetServerResult(body, result);
  if (result.is_object()) {
    for (const auto& [key, value] : result.items()) (void)TarvoGM::TavGmJson::ValueText(value);
  }

  TarvoGM::TavGmInitializeResponse response = TarvoGM::TavGmInitializeResponse::Read(200, body);
  TarvoGM::TavGmGameSettings local("local", true, true, true);
  if (response.GameSettings) local.CopyFrom(*response.GameSettings);

  if (auto settings = TarvoGM::TavGmGameSettings::FromJson(body)) local.CopyFrom(*settings);
  return 0;
}
