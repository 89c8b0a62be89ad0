#pragma once
// engine/render/Material.h — how a surface is shaded: shader kind, colour, texture, blending.
//
// Every renderer owns its own Material, so tweening one object's colour never changes another's.
// A Sky material shades the background with a vertical gradient of three colours.
//
// Material file (assets/Materials/<Name>.json) or an inline "material" object in a renderer:
//   { "shader": "Lit" | "Unlit" | "Sky", "color": [r, g, b, a], "texture": "Textures/Name",
//     "transparent": false,
//     "topColor": ..., "horizonColor": ..., "bottomColor": ..., "exponent": 1 }   (Sky only)
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Texture;

enum class ShaderKind { Lit, Unlit, Sky };

class Material {
 public:
  Material() = default;
  explicit Material(ShaderKind shader, glm::vec4 color = glm::vec4(1.0f)) : _shader(shader), _color(color) {}

  // A material file; nullptr with *error naming the file.
  static std::shared_ptr<Material> Load(std::string_view resourcePath, std::string* error);
  static std::shared_ptr<Material> FromJson(const nlohmann::json& value, const std::string& file, std::string* error);
  // What a renderer shows when its material or mesh could not be loaded.
  static std::shared_ptr<Material> Magenta();
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  ShaderKind Shader() const { return _shader; }
  void SetShader(ShaderKind shader) { _shader = shader; }
  const glm::vec4& GetColor() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  // Blended and drawn after opaque geometry; also when the colour's alpha is below 1.
  bool IsTransparent() const { return _transparent || _color.a < 0.999f; }
  void SetTransparent(bool transparent) { _transparent = transparent; }

  // Sky gradient: top at straight up, horizon at the horizon, bottom straight down.
  glm::vec4 topColor{0.30f, 0.55f, 0.95f, 1};
  glm::vec4 horizonColor{0.80f, 0.90f, 1.00f, 1};
  glm::vec4 bottomColor{0.45f, 0.45f, 0.50f, 1};
  float exponent = 1;  // > 1 keeps the horizon colour wider

 private:
  ShaderKind _shader = ShaderKind::Lit;
  glm::vec4 _color{1.0f};
  std::shared_ptr<Texture> _texture;
  bool _transparent = false;
};

}  // namespace engine
