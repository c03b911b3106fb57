// Screen-space quads in pixels (origin at the top-left, y down): pictures, coloured boxes and text glyphs, with
// optional clipping rectangles. Filled by the UI and the on-screen controls each frame; the renderer draws it
// last, over the image effects, in the order added (batched while texture and clip stay the same).
#pragma once

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace sky::render {

class Texture;
class Font;

struct Sprite {
  glm::vec2 min{0.0f}, max{0.0f};           // pixels
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};
  glm::vec4 colour{1.0f};                   // multiplies the texture (white when there is none)
  const Texture* texture = nullptr;
  bool distanceField = false;               // the texture is a glyph atlas: alpha from distance
  glm::vec4 clip{0, 0, -1, -1};             // x, y, width, height in pixels; negative width = no clipping
  float rotation = 0;                       // degrees, clockwise on screen, about the quad's centre
};

class SpriteBatch {
 public:
  void Add(const Sprite& sprite) { sprites_.push_back(sprite); }
  // Text with its baseline starting at `origin`; `pixelSize` is the em height. Returns the pen's end x.
  float AddText(const Font& font, std::string_view utf8, glm::vec2 origin, float pixelSize, glm::vec4 colour,
                glm::vec4 clip = {0, 0, -1, -1});
  void Clear() { sprites_.clear(); }
  const std::vector<Sprite>& Sprites() const { return sprites_; }

 private:
  std::vector<Sprite> sprites_;
};

// The next code point of a UTF-8 string from `i` (advanced); malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace sky::render
