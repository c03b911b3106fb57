// A one-shot effect (a crash's explosion, a splash) spawned from a template at a pose and removed after
// `seconds` of game time. A spawned tree wakes where the template stands, before it can be moved: its particle
// bursts are taken back and fired again from the pose, so they go off there and not at the world's origin.
#pragma once

#include "platform/scene/Math.h"

namespace sky {

class Engine;
class Node;
class Template;

Node* SpawnOneShotEffect(Engine& engine, const Template& effect, Vec3 at, Quat turn, float seconds);

}  // namespace sky
