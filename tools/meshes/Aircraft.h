// The traffic aircraft: a small propeller plane (plane_prop.glb) and an airliner (plane_jet.glb). The nose is
// +Z, +Y up, metres, and the origin sits in the middle of the aircraft (they fly; nothing stands them on
// the ground). Nodes:
//   plane_prop.glb  Body (root: fuselage, wings, glass, wheels)  Propeller (at the nose, turns about Z)
//   plane_jet.glb   Body (root, the whole aircraft)
#pragma once

#include "Models.h"

#include <vector>

namespace sky::meshes {

std::vector<NamedModel> BuildAircraft();

}  // namespace sky::meshes
