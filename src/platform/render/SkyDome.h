// The sky as a grid over the screen (and a small fan for the sun's disc) whose corners get their colours here:
// the horizon-to-zenith gradient, the ground colour below the horizon and the sun's glow along each corner's view
// ray. Its pixels only interpolate a colour, and its few, screen-sized triangles cost the rasteriser little to
// set up.
#pragma once

#include "platform/render/DrawList.h"

#include <vector>

namespace sky::render {

// The sky's colour looking along the unit direction `dir`, without the sun's disc.
glm::vec3 SkyColour(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, glm::vec3 dir);

// Triangles (three vertices each) of the sky for a view whose rotation and projection (no translation) is
// `rotationProjection`. Positions are clip x, y and w (the shader puts them on the far plane); colours final.
void BuildSky(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, const glm::mat4& rotationProjection,
              std::vector<Vertex>& out);

}  // namespace sky::render
