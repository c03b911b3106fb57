// The three places that must agree on chapters, levels and helicopters: the catalogue (RuntimeResources), the
// default saved state a first start writes, and the gameplay scene's chapter and mission objects. A chapter the
// catalogue lists but the scene lacks flies another chapter's level; a helicopter the saved state does not name
// cannot be bought; a level whose type no helicopter has cannot be flown.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/RuntimeResources.h"
#include "core/save/GameDataJson.h"
#include "level/Chapter.h"
#include "level/Mission.h"
#include "level/MissionManager.h"
#include "platform/content/ContentLoader.h"
#include "support/Sim.h"

namespace sky::test {
namespace {

const std::filesystem::path kContent = SKYHOOK_CONTENT_DIR;
constexpr const char* kGameplayScene = "Envoirnment_b";

std::string Text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ContentUnderTest {
  Sim sim{RegisterAllTypes};
  std::shared_ptr<const RuntimeResources> catalogue;
  GameData saved;
  MissionManager* missions = nullptr;

  ContentUnderTest() {
    catalogue = RuntimeResources::Instance();
    auto read = GameDataFromJson(Text(kContent / "assets" / "DefaultGameData.json"));
    EXPECT_TRUE(read) << "DefaultGameData.json: " << read.error;
    saved = read.data;
    BaseScene::Load(sim.engine());
    const std::string file = std::string("scenes/") + kGameplayScene + ".json";
    sim.engine().LoadSceneJson(content::ReadFile(kContent / file, file), kGameplayScene, LoadMode::Additive, file);
    missions = sim.Get<MissionManager>("Missions");
  }

  // The scene's mission objects of one chapter object, in level order (null where one is missing).
  static std::vector<const Mission*> MissionsOf(const Node* chapterNode) {
    std::vector<const Mission*> out;
    const Chapter* chapter = chapterNode ? chapterNode->Get<Chapter>() : nullptr;
    if (!chapter) return out;
    for (const auto& m : chapter->missions) out.push_back(m ? m->Get<Mission>() : nullptr);
    return out;
  }
};

TEST(ChapterCatalogue, SceneAndDefaultStateHoldEveryCatalogueChapterWithItsLevelCount) {
  ContentUnderTest c;
  ASSERT_NE(c.catalogue, nullptr);
  ASSERT_NE(c.missions, nullptr) << kGameplayScene << ": no MissionManager on 'Missions'";
  ASSERT_TRUE(c.saved.chapters.has_value());
  const auto& chapters = c.catalogue->chapters;
  EXPECT_EQ(c.saved.chapters->size(), chapters.size()) << "chapters in DefaultGameData.json";
  EXPECT_EQ(c.missions->chapters.size(), chapters.size()) << "chapter objects in " << kGameplayScene;

  for (size_t i = 0; i < chapters.size(); ++i) {
    SCOPED_TRACE("chapter " + std::to_string(i + 1) + " (" + chapters[i].chapterTitle + ")");
    const size_t levels = chapters[i].chapterLevels.size();
    EXPECT_GT(levels, 0u);
    if (i < c.saved.chapters->size()) {
      const auto& saved = (*c.saved.chapters)[i];
      ASSERT_NE(saved, nullptr);
      ASSERT_TRUE(saved->c_levels.has_value());
      EXPECT_EQ(saved->c_levels->size(), levels) << "levels in DefaultGameData.json";
    }
    if (i >= c.missions->chapters.size()) continue;
    const Node* chapterNode = c.missions->chapters[i].Get();
    ASSERT_NE(chapterNode, nullptr) << "the scene's chapter reference is empty";
    ASSERT_NE(chapterNode->Get<Chapter>(), nullptr) << chapterNode->Name() << " has no Chapter";
    const auto scene = ContentUnderTest::MissionsOf(chapterNode);
    EXPECT_EQ(scene.size(), levels) << "mission objects of " << chapterNode->Name();
    for (size_t l = 0; l < scene.size(); ++l) {
      EXPECT_NE(scene[l], nullptr) << chapterNode->Name() << " level " << l + 1 << " has no Mission";
      if (scene[l]) {
        EXPECT_FALSE(scene[l]->startPosition.IsNull()) << "level " << l + 1 << " has no start";
      }
    }
  }
}

TEST(ChapterCatalogue, EveryHelicopterIsNamedInCatalogueAndDefaultStateInTheSameOrder) {
  ContentUnderTest c;
  ASSERT_NE(c.catalogue, nullptr);
  ASSERT_TRUE(c.saved.jets.has_value());
  const auto& jets = c.catalogue->jets;
  ASSERT_EQ(c.saved.jets->size(), jets.size()) << "helicopters in DefaultGameData.json";
  for (size_t i = 0; i < jets.size(); ++i) {
    const auto& saved = (*c.saved.jets)[i];
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->jetName.value_or(""), jets[i].jetName) << "helicopter " << i;
    EXPECT_EQ(saved->ID.value_or(""), jets[i].jetName) << "helicopter " << i;
  }
  // The hangar titles its cards by these: each helicopter has its own.
  std::set<std::string> shown;
  for (const auto& jet : jets) EXPECT_TRUE(shown.insert(jet.ShownName()).second) << jet.jetName << ": name taken";
  // The selected helicopter of a first start is one of them.
  ASSERT_NE(c.saved.selectedJet, nullptr);
  EXPECT_NE(c.catalogue->GetJetById(c.saved.selectedJet->jetName.value_or("")), nullptr);
}

TEST(ChapterCatalogue, EveryLevelsHelicopterTypeIsOwnedBySomeCatalogueHelicopter) {
  ContentUnderTest c;
  ASSERT_NE(c.catalogue, nullptr);
  for (size_t i = 0; i < c.catalogue->chapters.size(); ++i)
    for (size_t l = 0; l < c.catalogue->chapters[i].chapterLevels.size(); ++l) {
      const JetType need = c.catalogue->chapters[i].chapterLevels[l].jetType;
      if (need == JetType::All) continue;
      bool owned = false;
      for (const auto& jet : c.catalogue->jets) owned = owned || jet.jetType == need;
      EXPECT_TRUE(owned) << "level " << i + 1 << "." << l + 1 << " needs a helicopter of type "
                         << EnumNames<JetType>::names[int(need)] << " and none has it";
    }
}

}  // namespace
}  // namespace sky::test
