#include "core/BaseScene.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sky {

void BaseScene::Load(Engine& engine, std::string_view name) {
  Scene& scene = engine.LoadScene(name, LoadMode::Additive);
  std::vector<Node*> roots(scene.Roots().begin(), scene.Roots().end());
  for (Node* root : roots) engine.KeepAcrossLoads(*root);
  engine.UnloadScene(scene);
}

}  // namespace sky
