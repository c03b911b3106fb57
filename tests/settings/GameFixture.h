// The real game (base, menu and gameplay scenes) in a Sim with its preferences and save file in a fresh
// folder, and the settings system made first, as the program does.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "LevelSim.h"
#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "hud/UI_Manager.h"
#include "platform/ui/Button.h"
#include "settings/SettingsSystem.h"

namespace sky::test {

inline std::filesystem::path FreshFolder(const char* what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto folder = std::filesystem::temp_directory_path() /
                (std::string("skyhook-") + what + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                 info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}


struct Game {
  std::filesystem::path folder;
  Sim sim;

  explicit Game(std::filesystem::path dataFolder)
      : folder(std::move(dataFolder)), sim([this] {
          SimOptions o;
          o.registerTypes = RegisterAllTypes;  // the game's own, menu and settings panel included
          o.dataDir = folder;
          return o;
        }()) {
    sim.engine().System<SettingsSystem>();
  }

  SettingsSystem& settings() { return sim.engine().System<SettingsSystem>(); }
  CustomSceneManager& scenes() { return *CustomSceneManager::instance.Get(); }
  UI_Manager& hud() { return *UI_Manager::instance.Get(); }
  bool Live(const char* path) { return sim.Find(path) && sim.Find(path)->ActiveInHierarchy(); }

  void UntilLoaded() {
    for (int i = 0; i < 2000 && scenes().IsLoading(); ++i) sim.Frames(1);
  }
  void BootToMenu() {
    BaseScene::Load(sim.engine());
    sim.GameSeconds(6.05);
    UntilLoaded();
    sim.Frames(1);
  }
  // The saved level (the first one) on its gameplay screen, briefing confirmed.
  void PlayFirstLevel() {
    scenes().LoadSceneAsync("Envoirnment_b", GameSession::Story);
    sim.Frames(1);
    UntilLoaded();
    sim.Frames(3);
    sim.Get<Button>("HUD/Briefing/Panel/Go")->onClick.Invoke();
    sim.Frames(1);
  }
};

}  // namespace sky::test
