// The catalogue's helicopters, one model each (heli01.glb .. heli06.glb). Every model has the same node layout,
// so the helicopter templates and the thumbnail renderer can treat them alike:
//   Body (root, the painted fuselage)  Glass  Gear (skids or wheels)  MainRotor  TailRotor
//   RescueLine (where the rescue line leaves the cabin)  CargoHook (the sling's hook under the belly)
//   CamLeft  CamRight  CamChase (camera positions, looking at the helicopter)
// The model's origin is on the ground under the rotor mast; +Z is the nose, +Y up, metres.
#pragma once

#include "Models.h"

#include <vector>

namespace sky::meshes {

std::vector<NamedModel> BuildHelicopters();

}  // namespace sky::meshes
