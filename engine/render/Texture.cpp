/*
 * Loads images into RGBA pixels on the CPU and uploads them to GL on first use. Load asks the
 * current asset cache first and puts its result there, with a shared magenta texture standing in
 * for files that can't be read. No GL call is made until GlHandle needs one, so textures can be
 * created without a context. The pixels are kept after the upload, which lets GlHandle build the
 * texture again when the context generation changes.
 */
#include "engine/render/Texture.h"

#include <filesystem>
#include <unordered_map>

#include <fmt/format.h>
#include <stb_image.h>

#include "engine/core/AssetCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GlContext.h"
#include "engine/render/detail/MipChain.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = 255;
  }
  return pixels;
}

std::string FileOf(std::string_view resourcePath) {
  std::string file = Assets::Root() + "/" + std::string(resourcePath);
  // "Textures/Category_Toy" becomes "Textures/Category_Toy.png" under the asset root. A dot inside
  // the last part of the name counts as an extension, so nothing is appended then.
  if (!std::filesystem::path(file).has_extension()) file += ".png";
  return file;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : _width(width), _height(height), _pixels(std::move(rgba)), _name(std::move(name)) {}

Texture::~Texture() {
  // A handle is only meaningful in the context that created it. After a context change the same
  // number may name another texture, so an old handle is dropped without a delete call.
  if (_handle != 0 && _contextGeneration == detail::GlContextGeneration()) glDeleteTextures(1, &_handle);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name) {
  // The sign check comes first, so the cast to size_t only sees positive sizes. The upload reads
  // width * height * 4 bytes from the vector and relies on this match.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
    throw std::invalid_argument(fmt::format("Texture '{}': pixel data does not match {}x{} RGBA", name, width, height));
  return std::make_shared<Texture>(width, height, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::White() {
  static const std::shared_ptr<Texture> white = FromPixels(2, 2, Solid(2, 2, 255, 255, 255), "white");
  return white;
}

std::shared_ptr<Texture> Texture::Fallback() {
  static const std::shared_ptr<Texture> fallback = [] {
    auto t = FromPixels(2, 2, Solid(2, 2, 255, 0, 255), "missing texture");
    t->_fallback = true;
    t->_linear = false;
    return t;
  }();
  return fallback;
}

std::shared_ptr<Texture> Texture::Load(std::string_view resourcePath) {
  const std::string key(resourcePath);
  AssetCache<Texture>* cache = AssetCache<Texture>::Current();
  if (cache != nullptr)
    if (auto cached = cache->Find(key)) return cached;
  const std::string file = FileOf(resourcePath);
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb expand the image to RGBA whatever the file holds; channels only receives
  // the file's own count.
  stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
  std::shared_ptr<Texture> texture;
  if (data == nullptr) {
    log::Error(
        fmt::format("Texture '{}' could not be loaded ({}); showing magenta instead", file, stbi_failure_reason()));
    texture = Fallback();
  } else {
    // stb gives rows top to bottom; GL wants the bottom row first.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
      std::copy_n(data + static_cast<std::size_t>(height - 1 - y) * row, row,
                  pixels.data() + static_cast<std::size_t>(y) * row);
    stbi_image_free(data);
    texture = FromPixels(width, height, std::move(pixels), key);
  }
  // The fallback is stored under the key too, so a missing file is normally read and logged once
  // per cache rather than at each Load.
  if (cache != nullptr) cache->Store(key, texture);
  return texture;
}

void Texture::ClearCache() {
  if (AssetCache<Texture>* cache = AssetCache<Texture>::Current()) cache->Clear();
}

unsigned Texture::GlHandle() const {
  const unsigned generation = detail::GlContextGeneration();
  // Generation 0 means there is no context; callers get 0 and no GL function is touched.
  if (generation == 0) return 0;
  // This early return doesn't bind the texture, while the upload path below leaves it bound to the
  // active unit. Callers can't rely on either and have to bind the handle themselves.
  if (_handle != 0 && _contextGeneration == generation) return _handle;
  glGenTextures(1, &_handle);
  _contextGeneration = generation;
  glBindTexture(GL_TEXTURE_2D, _handle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (_linear) {
    GLint level = 0;
    // Level 0 is the full image uploaded above, and the pre-increment puts the first reduced image
    // at level 1. The mipmapped minifying filter needs the whole chain, otherwise GL treats the
    // texture as incomplete.
    for (const detail::MipLevel& mip : detail::BuildMipChain(_width, _height, _pixels))
      glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, mip.width, mip.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   mip.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps. With level 0 alone the filter has to be set
    // to one that doesn't use them, or the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return _handle;
}

}  // namespace engine
