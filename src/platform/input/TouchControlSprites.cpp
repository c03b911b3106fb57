/*
 * Walks the layer's shapes and adds each to the batch as a box, or two for a stick, converted from
 * input coordinates to picture pixels.
 */
#include "platform/input/TouchControlSprites.h"

#include "platform/input/TouchControlLayer.h"
#include "platform/render/SpriteBatch.h"

#include <glm/common.hpp>

namespace sky {

void AddTouchControlSprites(const TouchControlLayer& controls, glm::vec2 screenSize, glm::vec2 outputSize,
                            const TouchControlLook& look, render::SpriteBatch& batch) {
  // A screen 1280 wide on a picture 2560 wide gives a scale of 2. Both sizes are held to at least
  // 1, so an empty screen cannot divide by zero.
  const glm::vec2 scale = glm::max(outputSize, glm::vec2(1)) / glm::max(screenSize, glm::vec2(1));
  // Our y runs up from the bottom of the screen; the batch's runs down from the top.
  auto box = [&](glm::vec2 centre, glm::vec2 size, const render::Texture* texture, glm::vec4 colour) {
    render::Sprite s;
    const glm::vec2 c = glm::vec2(centre.x, screenSize.y - centre.y) * scale;
    s.min = c - size * scale * 0.5f;
    s.max = c + size * scale * 0.5f;
    s.texture = texture;
    s.colour = colour;
    batch.Add(s);
  };
  for (const TouchControlLayer::Shape& shape : controls.Shapes()) {
    const glm::vec4 colour = shape.held ? look.held : look.idle;
    if (shape.isStick) {
      box(shape.centre, shape.size, look.stickBase, colour);
      box(shape.knob, shape.size * look.knobSize, look.stickKnob, colour);
    } else {
      const render::Texture* icon = look.button;
      // The axis name is tried first, then the button name, then the common picture. An entry
      // holding a null texture still counts as found.
      if (auto it = look.buttonIcons.find(shape.axis); !shape.axis.empty() && it != look.buttonIcons.end()) {
        icon = it->second;
      } else if (auto named = look.buttonIcons.find(shape.button); !shape.button.empty() && named != look.buttonIcons.end()) {
        icon = named->second;
      }
      box(shape.centre, shape.size, icon, colour);
    }
  }
}

}  // namespace sky
