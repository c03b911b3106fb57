// A sprite named in content ("coin", "button_normal"): images, button states and data assets (reward icons)
// hold one; UiSprites resolves the name against content/sprites/sprites.json when drawing.
#pragma once

#include <string>
#include <string_view>

namespace sky {

struct SpriteRef {
  std::string name;  // empty: no sprite (an image then draws a flat colour)

  bool Empty() const { return name.empty(); }
  friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

template <class T>
struct StringField;

// Content writes a sprite as its name: "icon": "coin".
template <>
struct StringField<SpriteRef> {
  static bool FromString(SpriteRef& out, std::string_view text, std::string& error);
  static std::string ToString(const SpriteRef& ref) { return ref.name; }
};

}  // namespace sky
