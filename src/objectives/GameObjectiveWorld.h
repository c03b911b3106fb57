// The objectives' link to the real game: the level controller and mission, the level's HUD (through its
// LevelHud interface), the sound table, the helicopter's flight component, particle effects and animators.
// Made on first use by ObjectiveLinks once RegisterObjectiveTypes has run.
#pragma once

#include <memory>

#include "objectives/ObjectiveWorld.h"

namespace sky {

std::unique_ptr<ObjectiveWorld> MakeGameObjectiveWorld(Engine& engine);

}  // namespace sky
