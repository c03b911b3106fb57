// Turns the on-screen touch controls into screen sprites for the overlay: each stick's travel ring and knob,
// each button with its icon, brighter while held. Called by whoever fills the frame's overlay sprite batch
// (the render system), after the frame's late hooks, so the knobs show where this frame's fingers put them.
#pragma once

#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sky {
namespace render {
class SpriteBatch;
class Texture;
}  // namespace render

class TouchControlLayer;

struct TouchControlLook {
  const render::Texture* stickBase = nullptr;  // null: a plain square
  const render::Texture* stickKnob = nullptr;
  const render::Texture* button = nullptr;     // buttons without an icon of their own
  std::map<std::string, const render::Texture*> buttonIcons;  // by the button's axis name ("throttle"), else its button name ("Fire1")
  glm::vec4 idle{1, 1, 1, 0.45f};
  glm::vec4 held{1, 1, 1, 0.85f};
  float knobSize = 0.5f;  // knob diameter as a fraction of the travel diameter
};

// `screenSize` is the input's screen (the controls' coordinates, bottom-left origin), `outputSize` the picture
// the batch is drawn on (top-left origin); they differ when the window's pixels are not the input's points.
void AddTouchControlSprites(const TouchControlLayer& controls, glm::vec2 screenSize, glm::vec2 outputSize,
                            const TouchControlLook& look, render::SpriteBatch& batch);

}  // namespace sky
