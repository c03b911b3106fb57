#include "heli/CamSwitcher.h"

#include "heli/HeliMainEngine.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {

constexpr const char* kNoPositions = "Target positions array is not initialized or empty!";
constexpr const char* kNotSet = "Object to move or target position not set!";

Node* LevelHeli() {
  GameManager* gm = GameManager::instance.Get();
  return gm ? gm->playerHeli.Get() : nullptr;
}

}  // namespace

void CamSwitcher::OnEnabled() {
  StopAllSequences();  // re-enabling without a deactivation must not start a second switcher
  targetPositions.clear();
  if (Node* heli = LevelHeli())
    if (auto* engine = heli->Get<HeliMainEngine>()) targetPositions = engine->sideCamPos;
  secondaryCam = GetNode().SelfRef();
  // The first placement has the same guard as every later one: no helicopter or no positions yet.
  if (HasPositions()) MoveTo(targetPositions[0]);
  StartSequence(SetPositionRepeatedly());
}

bool CamSwitcher::HasPositions() const {
  if (!targetPositions.empty()) return true;
  Log::Warn("{}", kNoPositions);
  return false;
}

Sequence CamSwitcher::SetPositionRepeatedly() {
  for (;;) {
    co_await Seconds(kSwitchSeconds);
    if (!HasPositions()) continue;
    // A cosmetic pick: it must not move the gameplay random stream.
    const int index = GetEngine().Cosmetic().Range(0, static_cast<int>(targetPositions.size()));
    MoveTo(targetPositions[static_cast<std::size_t>(index)]);
  }
}

void CamSwitcher::MoveTo(const Ref<Node>& position) {
  Node* cam = secondaryCam.Get();
  Node* target = position.Get();
  if (!cam || !target) {
    Log::Warn("{}", kNotSet);
    return;
  }
  // Through the helicopter and back to the scene root, keeping the world pose at each step, so the camera
  // ends as a root object whatever its parent was.
  if (Node* heli = LevelHeli()) cam->SetParent(heli, true);
  cam->GetTransform().SetPosition(target->GetTransform().Position());
  cam->SetParent(nullptr, true);
}

}  // namespace sky
