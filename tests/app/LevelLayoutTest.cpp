// The saved selections are bounded by the level scene's chapters and levels once the scene has woken: a
// selection the catalogue and the file have but the scene does not is set back to 0 at the next load.
#include <gtest/gtest.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "level/Chapter.h"
#include "level/MissionManager.h"
#include "platform/base/Log.h"
#include "save/TempFolder.h"
#include "support/Sim.h"

namespace sky {
namespace {

TEST(LevelSceneLayout, SelectionsOutsideTheLevelSceneAreRepaired) {
  test::TempFolder folder;
  SimOptions o;
  o.registerTypes = RegisterAllTypes;
  o.dataDir = folder.Path();
  Sim sim(o);
  BaseScene::Load(sim.engine());
  sim.GameSeconds(8.5);
  CustomSceneManager::instance.Get()->LoadSceneAsync("Envoirnment_b", GameSession::Story);
  sim.GameSeconds(3);
  MissionManager* missions = sim.engine().FindObjectOfType<MissionManager>();
  ASSERT_NE(missions, nullptr);
  std::vector<std::size_t> scene;
  for (const Ref<Node>& c : missions->chapters) scene.push_back(c.Get() && c.Get()->Get<Chapter>() ? c.Get()->Get<Chapter>()->missions.size() : 0);

  // A place the catalogue (and so the file) has and the scene lacks, if the scene lags behind the catalogue.
  std::shared_ptr<const RuntimeResources> catalogue = RuntimeResources::Instance();
  std::optional<std::pair<int, int>> outside;
  for (std::size_t c = 0; c < catalogue->chapters.size() && !outside; ++c) {
    for (std::size_t l = 0; l < catalogue->chapters[c].chapterLevels.size() && !outside; ++l) {
      if (c >= scene.size() || l >= scene[c]) outside = {static_cast<int>(c), static_cast<int>(l)};
    }
  }
  if (!outside) {
    SUCCEED() << "the level scene holds every level of the catalogue: nothing to repair";
    return;
  }
  DataHandler& data = *DataHandler::Instance();
  data.data.selectedChapterIndex = outside->first;
  data.data.selectedLevelIndex = outside->second;
  LogCapture log;
  data.Save();
  data.Load();
  EXPECT_TRUE(data.data.selectedChapterIndex != outside->first || data.data.selectedLevelIndex != outside->second);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "is out of range")) << "the repair says what it changed";
}

}  // namespace
}  // namespace sky
