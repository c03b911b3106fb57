// The helicopters' portraits, shared by the gallery and the thumbnail tool: the scene "HeliPortrait" holds the
// hangar platform and PortraitCamera; each catalogue helicopter is put on the platform in turn and framed from
// the front three-quarter by its model's size.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sky {

class Engine;
class Node;

namespace portrait {

// The catalogue's helicopter templates ("heli/Heli01", ...), in catalogue order.
std::vector<std::string> HelicopterTemplates();

// Puts the template on the platform of the loaded HeliPortrait scene and aims PortraitCamera at it, filling
// about `fill` of the picture; returns the helicopter (destroy it before the next) or null with `error` set.
Node* Pose(Engine& engine, const std::string& templateName, float aspect, float fill, std::string* error);

}  // namespace portrait
}  // namespace sky
