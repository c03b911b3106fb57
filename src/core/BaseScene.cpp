#include "core/BaseScene.h"

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sky {

void BaseScene::Load(Engine& engine, std::string_view name) {
  Scene& scene = engine.LoadScene(name, LoadMode::Additive);
  std::vector<Node*> roots(scene.Roots().begin(), scene.Roots().end());
  for (Node* root : roots) engine.KeepAcrossLoads(*root);
  // A service that moves its own root into the persistent scene while it wakes (the data handler does) shifts
  // the roots being woken, and the next one can be left asleep: wake any such root now.
  for (Node* root : engine.PersistentScene().Roots())
    if (root->ActiveSelf() && !root->ActiveInHierarchy()) {
      root->SetActive(false);
      root->SetActive(true);
    }
  engine.UnloadScene(scene);
}

}  // namespace sky
