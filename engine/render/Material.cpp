/*
 * Builds materials from JSON, either from a file through a cache or from a value already parsed.
 * Load resolves the path, parses the text and hands the result to FromJson, which checks each
 * field as it copies it. The first problem ends the work with a null result and a message naming
 * the file, so callers never receive a half-filled material.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetCache.h"
#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/JsonColor.h"

namespace engine {
namespace {

// Returns false so a bool helper can return it directly; functions returning a pointer write
// "Fail(...), nullptr" to report and return in one statement.
bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

// A missing key counts as success and leaves out at its default; only a value that is present but
// unreadable fails.
bool ReadColorKey(const nlohmann::json& value, const char* key, glm::vec4& out, const std::string& file,
                  std::string* error) {
  if (!value.contains(key)) return true;
  if (detail::ParseColor(value[key], out)) return true;
  return Fail(error, fmt::format("Material '{}': \"{}\" is not a colour", file, key));
}

}  // namespace

std::shared_ptr<Material> Material::Magenta() {
  // The static instance is a const template. Each caller gets its own copy, so recolouring one
  // fallback leaves the others magenta.
  static const auto magenta = std::make_shared<const Material>(ShaderKind::Unlit, glm::vec4(1, 0, 1, 1));
  return std::make_shared<Material>(*magenta);
}

std::shared_ptr<Material> Material::Load(std::string_view resourcePath, std::string* error) {
  const std::string key(resourcePath);
  // There may be no current cache; loading then still works but reads the file on each call.
  AssetCache<Material>* cache = AssetCache<Material>::Current();
  if (cache != nullptr)
    if (auto cached = cache->Find(key)) return cached;
  const std::string file = Assets::PathOf(resourcePath);
  std::ifstream in(file);
  if (!in) return Fail(error, fmt::format("Material '{}': file not found", file)), nullptr;
  // With exceptions switched off, malformed text yields a discarded value, which the next check
  // turns into an error message.
  const nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
  if (value.is_discarded()) return Fail(error, fmt::format("Material '{}': not valid JSON", file)), nullptr;
  auto material = FromJson(value, file, error);
  // Only successes are stored, so a failed path is read again on the next request.
  if (material && cache != nullptr) cache->Store(key, material);
  return material;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& value, const std::string& file, std::string* error) {
  if (!value.is_object()) return Fail(error, fmt::format("Material '{}': expected an object", file)), nullptr;
  auto m = std::make_shared<Material>();
  const std::string shader = value.value("shader", std::string("Lit"));
  if (shader == "Lit") m->_shader = ShaderKind::Lit;
  else if (shader == "Unlit") m->_shader = ShaderKind::Unlit;
  else if (shader == "Sky") m->_shader = ShaderKind::Sky;
  else
    return Fail(error, fmt::format("Material '{}': unknown shader \"{}\" (Lit, Unlit or Sky)", file, shader)), nullptr;
  // The || chain stops at the first bad colour, so error describes that one and is not overwritten
  // by a later key.
  if (!ReadColorKey(value, "color", m->_color, file, error) ||
      !ReadColorKey(value, "topColor", m->topColor, file, error) ||
      !ReadColorKey(value, "horizonColor", m->horizonColor, file, error) ||
      !ReadColorKey(value, "bottomColor", m->bottomColor, file, error))
    return nullptr;
  if (value.contains("texture")) {
    if (!value["texture"].is_string())
      return Fail(error, fmt::format("Material '{}': \"texture\" must be a path", file)), nullptr;
    // Texture::Load is given no error pointer here, and its result does not decide whether the
    // material loads.
    m->_texture = Texture::Load(value["texture"].get<std::string>());
  }
  if (value.contains("transparent")) {
    if (!value["transparent"].is_boolean())
      return Fail(error, fmt::format("Material '{}': \"transparent\" must be true or false", file)), nullptr;
    m->_transparent = value["transparent"].get<bool>();
  }
  if (value.contains("exponent")) {
    if (!value["exponent"].is_number())
      return Fail(error, fmt::format("Material '{}': \"exponent\" must be a number", file)), nullptr;
    m->exponent = value["exponent"].get<float>();
  }
  // Rejecting unknown names turns a typo such as "colour" into an error instead of a silently
  // white material. A field newly read above must also be added to this list.
  for (const auto& [key, unused] : value.items()) {
    static const char* known[] = {"shader",   "color",        "texture",     "transparent",
                                  "topColor", "horizonColor", "bottomColor", "exponent"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      return Fail(error, fmt::format("Material '{}': unknown field \"{}\"", file, key)), nullptr;
  }
  return m;
}

}  // namespace engine
