#pragma once
// engine/render/Texture.h — an RGBA image loaded from assets/, uploaded to GL with its mipmaps on
// first use.
//
// Pixels live on the CPU as well, so loading and sizes work headless. A file that is missing or is
// not an image logs an error naming it and yields a magenta texture, so the mistake is visible on
// screen instead of crashing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture {
 public:
  // "Textures/Coin" or "Textures/Coin.png", under the assets root; cached by path.
  static std::shared_ptr<Texture> Load(std::string_view resourcePath);
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name);
  static std::shared_ptr<Texture> White();
  static std::shared_ptr<Texture> Fallback();  // magenta
  static void ClearCache();

  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::string& Name() const { return _name; }
  bool IsFallback() const { return _fallback; }
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  void SetFiltering(bool linear) { _linear = linear; }

  // The GL texture name; uploads on the first call. Needs a current GL context.
  unsigned GlHandle() const;

 private:
  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;  // RGBA8, rows bottom to top (GL order)
  std::string _name;
  bool _fallback = false;
  bool _linear = true;
  mutable unsigned _handle = 0;
  mutable unsigned _contextGeneration = 0;  // the GL context the handle belongs to
};

}  // namespace engine
