/*
 * Brings the base scene's objects into the engine at boot, then checks the assets and the menu
 * scene the game needs. CheckBootContent relies on Load having run, since it looks up instances
 * that the base scene provides.
 */
#include "core/BaseScene.h"

#include <vector>

#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "core/Statics.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sky {

void BaseScene::Load(Engine& engine, std::string_view name) {
  Scene& scene = engine.LoadScene(name, LoadMode::Additive);
  // Copied first, because KeepAcrossLoads moves roots out of the scene and would change the list
  // being walked.
  std::vector<Node*> roots(scene.Roots().begin(), scene.Roots().end());
  for (Node* root : roots) engine.KeepAcrossLoads(*root);
  engine.UnloadScene(scene);
}

std::string BaseScene::CheckBootContent(Engine& engine) {
  // The assets log their own errors (file, node, field) when they fail to load.
  if (const DataHandler* data = DataHandler::Instance(); data && !data->DefaultStateLoaded())
    return "the default state asset cannot be loaded (see the error above)";
  if (!Statics::Instance()) return "the constants asset \"Statics\" cannot be loaded (see the error above)";
  if (!RuntimeResources::Instance()) return "the catalogue asset \"RuntimeResources\" cannot be loaded (see the error above)";
  const CustomSceneManager* manager = CustomSceneManager::instance.Get();
  // Without a manager, the name falls back to the same default that initialScene has.
  const std::string menu = manager ? manager->initialScene : "MainMenue";
  const std::string source = "scenes/" + menu + ".json";
  try {
    engine.CheckSceneJson(content::ReadFile(engine.ContentDir() / source, source), menu, source);
  } catch (const ContentError& e) {
    // The exception becomes the returned text, so the caller handles one kind of failure.
    return e.what();
  }
  return {};
}

}  // namespace sky
