// The aircraft that are not helicopters: a small propeller plane (plane_prop.glb), an airliner (plane_jet.glb)
// and a camera drone (drone.glb). The nose is +Z, +Y up, metres, and the origin sits in the middle of the
// aircraft (they fly; nothing stands them on the ground). Nodes:
//   plane_prop.glb  Body (root: fuselage, wings, glass, wheels)  Propeller (at the nose, turns about Z)
//   plane_jet.glb   Body (root, the whole aircraft)
//   drone.glb       Body (root, the whole drone; white, for the level to tint)
#pragma once

#include "Models.h"

#include <vector>

namespace sky::meshes {

std::vector<NamedModel> BuildAircraft();

}  // namespace sky::meshes
