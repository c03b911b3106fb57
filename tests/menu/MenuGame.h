// The game on its own content, booted headless to the main menu, with the save and preferences in a fresh
// folder that a second run can reuse (a restart). Widgets are pressed through the pointer routing, as a finger
// would (UiSystem::Tap), after checking that the widget is the one on top at that point of the screen.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/RegisterAllTypes.h"
#include "ads/AdsPluginScript.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "core/SoundManager.h"
#include "menu/JetSelection.h"
#include "menu/LevelSelection.h"
#include "menu/MenuPannel.h"
#include "menu/MenueManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdsService.h"
#include "support/ScratchFolder.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/Sim.h"

namespace sky::menutest {

// A data folder named after the running test, removed when the last user is gone.
struct DataFolder : test::ScratchFolder {
  DataFolder() : test::ScratchFolder("skyhook-menu") {}
};

struct MenuGame {
  static constexpr int kWidth = 1280, kHeight = 720;

  explicit MenuGame(const std::filesystem::path& folder, int width = kWidth, int height = kHeight) {
    SimOptions o;
    o.registerTypes = RegisterAllTypes;
    o.dataDir = folder;
    sim = std::make_unique<Sim>(o);
    SetScreen(width, height);
    BaseScene::Load(sim->engine());
    for (int i = 0; i < 3000 && !MenuUp(); ++i) sim->Frames(1);
    sim->Frames(2);  // the menu's first activations
  }

  void SetScreen(int width, int height) {
    Engine& e = sim->engine();
    e.System<UiSystem>().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    e.System<InputSystem>().State().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    e.System<DeviceFacts>().SetScreenSize(width, height);
  }
  bool SceneLive(const char* name) {
    Scene* s = sim->engine().FindScene(name);
    return s && s->IsLive() && !s->IsUnloading();
  }
  bool MenuUp() { return SceneLive("MainMenue") && !scenes().IsLoading(); }
  CustomSceneManager& scenes() { return *CustomSceneManager::instance.Get(); }
  DataHandler& handler() { return *DataHandler::Instance(); }
  MenueManager& menu() { return *MenueManager::instance.Get(); }
  MenuPannel& nav() { return *MenuPannel::instance.Get(); }
  JetSelection& hangar() { return *JetSelection::instance.Get(); }
  LevelSelection& levels() { return *LevelSelection::instance.Get(); }
  RegeneratingValues& fuel() { return sim->engine().System<RegeneratingValues>(); }
  int Fuel() { return fuel().GetAmount(RegeneratingValues::kFuel); }
  AdsPluginScript& ads() { return *AdsPluginScript::instance.Get(); }
  AdsService& adLayer() { return sim->engine().System<AdsService>(); }
  std::string TextAt(const std::string& path) {
    Text* t = sim->Get<Text>(path);
    return t ? t->text : "<no text at " + path + ">";
  }
  bool Shown(const std::string& path) {
    Node* n = sim->Find(path);
    return n && n->ActiveInHierarchy();
  }
  // A finger's tap on the widget's centre; fails the test when something else is on top there.
  void Tap(const std::string& path) {
    Node* n = sim->Find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->ActiveInHierarchy()) << path << " is not on screen";
    ASSERT_TRUE(sim->engine().System<UiSystem>().Tap(*n)) << path << " is covered by another widget";
    sim->Frames(1);
  }
  // Lets panel moves and fades finish (0.35 s) before the next tap.
  void Settle() { sim->GameSeconds(0.5); }
  // Runs until the loading screen is gone again and the full-screen ad an exit showed has played out (the
  // house ad covers the screen until then, as a player would find it).
  void UntilLoaded() {
    for (int i = 0; i < 3000 && scenes().IsLoading(); ++i) sim->Frames(1);
    for (int i = 0; i < 60 * 20 && adLayer().Presenting(); ++i) sim->Frames(1);
    sim->Frames(3);
  }

  std::unique_ptr<Sim> sim;
};

}  // namespace sky::menutest
