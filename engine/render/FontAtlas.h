#pragma once
// engine/render/FontAtlas.h — the two DejaVu faces baked once into one shared glyph atlas.
//
// Design decisions:
// - Both faces and a small white block share one texture, so solid UI rects and text of either
//   face batch into a single draw call.
// - Glyphs are baked once at a fixed size and scaled at draw time (with mipmaps). Every size then
//   uses the same metrics, and measuring needs only the font files, not GL.
// - Latin-1 plus common typographic punctuation and the euro sign are baked; anything else is
//   drawn as '?'.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Rect2D.h"
#include "engine/render/TextStyle.h"

namespace engine {

class Runtime;
class Texture;

class FontAtlas {
 public:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, y up, at the bake size
    Rect2D uv;             // in the atlas texture, origin bottom-left
    float advance;         // at the bake size
  };
  struct Face {
    bool loaded = false;
    float ascent = 0, descent = 0, lineGap = 0;  // at the bake size; descent is negative
    std::array<int, 128> ascii{};                // index into glyphs, -1 when absent
    std::unordered_map<std::uint32_t, int> other;
    std::vector<Glyph> glyphs;
  };

  static constexpr float kBakeSize = 48;  // em size in pixels the glyphs are baked at

  // Font files used by the next Runtime's first use; defaults are Debian's DejaVu Sans files.
  static void SetFontFiles(std::string regular, std::string bold);
  // The current Runtime's atlas, baked on first use: its texture belongs to the run's GL context,
  // so each run bakes its own. Outside any Runtime, one atlas for measuring only.
  static FontAtlas& Instance();
  explicit FontAtlas(Runtime& runtime);

  const Face& GetFace(FontStyle style) const { return _faces[style == FontStyle::Bold ? 1 : 0]; }
  // Glyph for a code point, '?' when it was not baked, nullptr when the face failed to load.
  const Glyph* Find(FontStyle style, std::uint32_t codepoint) const;
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  Rect2D WhiteUv() const { return _whiteUv; }

 private:
  FontAtlas(const std::string& regular, const std::string& bold);
  bool Bake(int faceIndex, const std::string& file, void* packContext);

  std::array<Face, 2> _faces;
  std::shared_ptr<Texture> _texture;
  Rect2D _whiteUv;
};

}  // namespace engine
