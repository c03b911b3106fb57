// The sky as a coarse dome of directions whose colours (horizon-to-zenith gradient, the ground colour below the
// horizon, the glow and the disc of the sun) are worked out here per corner: its pixels only interpolate a
// colour, which is the cheapest thing the software rasteriser can fill.
#pragma once

#include "platform/render/DrawList.h"

#include <vector>

namespace sky::render {

// The sky's colour looking along the unit direction `dir`, without the sun's disc.
glm::vec3 SkyColour(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, glm::vec3 dir);

// Triangles (three vertices each) of the dome around the origin, with the sun's disc on top; positions are unit
// directions, colours final.
void BuildSkyDome(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, std::vector<Vertex>& out);

}  // namespace sky::render
