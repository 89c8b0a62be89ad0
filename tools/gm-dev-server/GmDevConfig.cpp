/*
 * Reads the JSON config and checks gameId and secretKey before writing to the caller's struct, so
 * a load that returns an error text leaves that struct untouched.
 */
#include "tools/gm-dev-server/GmDevConfig.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace gmdev {

std::string GmDevConfig::Load(const std::string& path, GmDevConfig& out) {
  std::ifstream file(path);
  if (!file) return fmt::format("cannot read config file {0}", path);
  // The last argument turns parse exceptions off; malformed text comes back as a discarded value
  // instead.
  nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return fmt::format("config file {0} is not a JSON object", path);
  auto gameId = json.find("gameId");
  auto secretKey = json.find("secretKey");
  // The range is tested in 64 bits before the value is narrowed to int: 2147483648 is refused here
  // instead of wrapping.
  if (gameId == json.end() || !gameId->is_number_integer() || *gameId == 0 || gameId->get<long long>() > 2147483647LL ||
      gameId->get<long long>() < -2147483648LL) {
    return fmt::format("config file {0}: \"gameId\" must be a non-zero 32-bit integer", path);
  }
  if (secretKey == json.end() || !secretKey->is_string() || secretKey->get<std::string>().empty()) {
    return fmt::format("config file {0}: \"secretKey\" must be a non-empty string", path);
  }
  out.gameId = gameId->get<int>();
  out.secretKey = secretKey->get<std::string>();
  out.baseUrl = json.value("baseUrl", std::string());
  return {};
}

}  // namespace gmdev
