// Level QA on the real game: booted headless from the base scene, the menu pressed through its buttons, the
// level flown by the objective pilot, the level's end answered through the HUD, the menu reached again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "heli/Autopilot.h"
#include "level/GameManager.h"
#include "menu/MenueManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/UiSystem.h"
#include "menu/MenuGame.h"
#include "qa/LevelQa.h"
#include "support/Sim.h"

namespace sky {
namespace {

using Folder = menutest::DataFolder;

// One boot of the game on `folder`, up to its main menu.
struct Game {
  // On the game's own content, or on `content` when given.
  explicit Game(const std::filesystem::path& folder, const std::filesystem::path& content = {}) {
    SimOptions o;
    o.registerTypes = RegisterAllTypes;
    o.dataDir = folder;
    o.contentDir = content;
    sim = std::make_unique<Sim>(o);
    BaseScene::Load(sim->engine());
    for (int i = 0; i < 3000 && !MenueManager::instance.Get(); ++i) sim->Frames(1);
  }
  // Plays the level (from 0) and returns its lines; the game's exit status lands in `exitCode`.
  std::string Play(int chapter, int level, const std::function<void()>& eachFrame = {}) {
    std::ostringstream out;
    LevelQa& qa = sim->engine().System<LevelQa>();
    qa.Start(chapter, level, out);
    for (int i = 0; i < 60 * 60 * 20 && !qa.Done(); ++i) {
      sim->Frames(1);
      if (eachFrame) eachFrame();
    }
    EXPECT_TRUE(qa.Done()) << out.str();
    exitCode = sim->engine().ExitCode();
    return out.str();
  }
  int Fuel() { return sim->engine().System<RegeneratingValues>().GetAmount(RegeneratingValues::kFuel); }
  DataHandler& handler() { return *DataHandler::Instance(); }

  std::unique_ptr<Sim> sim;
  int exitCode = -1;
};

bool HasLine(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex("(^|\n)" + pattern + "(\n|$)"));
}

// A copy of the game's content in `folder` whose gameplay scene lacks the last level of its first chapter (the
// mission's object and its entry in the chapter's list), while the catalogue still offers that level. Returns
// the copy's folder and the missing level's index; an empty path when the scene is not laid out as expected.
std::pair<std::filesystem::path, int> ContentLackingALevel(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  using nlohmann::json;
  const fs::path content = folder / "content";
  fs::copy(SKYHOOK_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path scenePath = content / "scenes" / "Envoirnment_b.json";
  json scene = json::parse(std::ifstream(scenePath));
  auto named = [](json& nodes, std::string_view name) -> json* {
    for (json& n : nodes)
      if (n.value("name", "") == name) return &n;
    return nullptr;
  };
  auto component = [](json& node, std::string_view type) -> json* {
    for (json& c : node["components"])
      if (c.value("type", "") == type) return &c;
    return nullptr;
  };
  json* missions = named(scene["nodes"], "Missions");
  json* chapter = missions ? named((*missions)["children"], "Chapter0") : nullptr;
  json* list = chapter ? component(*chapter, "Chapter") : nullptr;
  if (!list || (*list)["missions"].empty()) return {};
  json& refs = (*list)["missions"];
  const int missing = static_cast<int>(refs.size()) - 1;
  const int id = refs.back()["ref"].get<int>();
  refs.erase(refs.end() - 1);
  json& levels = (*chapter)["children"];
  const auto level = std::find_if(levels.begin(), levels.end(), [&](const json& n) { return n.value("id", -1) == id; });
  if (level == levels.end()) return {};
  levels.erase(level);
  std::ofstream(scenePath) << scene.dump(1);
  return {content, missing};
}

TEST(LevelQa, ARingsLevelIsFlownGateByGateFromAFreshSaveAndCreditedThroughTheMenu) {
  Folder folder;
  int cash = 0;
  {
    Game g(folder.path);
    cash = g.handler().GetData("cash");
    const std::string out = g.Play(1, 0);
    EXPECT_EQ(g.exitCode, LevelQa::kCompleted) << out;
    EXPECT_TRUE(HasLine(out, R"(fresh save: opened 1 chapter\(s\) and 8 level\(s\) up to level 2\.1)")) << out;
    // each gate of the chain, in the chain's order, then the finish
    const std::regex chain(R"(reached Flag1 \(Flag\)[^]*reached RaceGate \(AirRace\)[^]*reached Flag2 \(Flag\)[^]*reached Finish \(Final\))");
    EXPECT_TRUE(std::regex_search(out, chain)) << out;
    const auto* info = RuntimeResources::Instance()->LevelAt(1, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(HasLine(out, fmt::format(R"(level 2\.1: completed in [0-9]+ s, stars [0-3]/3, cash \+{}, gold \+{}, fuel -1)",
                                         info->earnedCash, info->earnedCoins)))
        << out;
    EXPECT_EQ(g.handler().GetData("cash"), cash + info->earnedCash);
    EXPECT_TRUE((*(*g.handler().data.chapters)[1]->c_levels)[1]->l_unlocked);
  }
  // Again on the same folder with an empty tank: nothing opened again, the fuel topped up and spent.
  Game g(folder.path);
  g.sim->engine().System<RegeneratingValues>().Use(RegeneratingValues::kFuel, g.Fuel());
  const std::string out = g.Play(1, 0);
  EXPECT_EQ(g.exitCode, LevelQa::kCompleted) << out;
  EXPECT_FALSE(HasLine(out, "fresh save.*")) << out;
  EXPECT_TRUE(HasLine(out, "topped the fuel up to 1")) << out;
  EXPECT_TRUE(HasLine(out, R"(level 2\.1: completed in [0-9]+ s, .*, fuel -1)")) << out;
}

TEST(LevelQa, ARescueLevelLiftsEachCivilianBeforeLandingOnThePadItOpens) {
  Folder folder;
  Game g(folder.path);
  const std::string out = g.Play(1, 4);
  EXPECT_EQ(g.exitCode, LevelQa::kCompleted) << out;
  const std::regex order(R"((aboard: civilian Hiker[123][^]*){3}reached HillPad \(FinalLanded\))");
  EXPECT_TRUE(std::regex_search(out, order)) << out;
}

// The flight school's sling lesson: the crate hooked by the farmhouse through the HUD's cargo button, set down
// in its ring on the fields, then the pad its delivery opened.
TEST(LevelQa, TheSlingLessonHooksTheCrateDeliversItAndLandsOnThePadItOpens) {
  Folder folder;
  Game g(folder.path);
  const std::string out = g.Play(0, 5);
  EXPECT_EQ(g.exitCode, LevelQa::kCompleted) << out;
  const std::regex order(R"(hooked Crate \(sling load\)[^]*reached DropZone \(drop Crate\)[^]*reached FieldPad \(FinalLanded\))");
  EXPECT_TRUE(std::regex_search(out, order)) << out;
}

TEST(LevelQa, ASlowPilotRunsOutOfTimeAndTheFailureScreenLeadsHomeWithNothingCredited) {
  Folder folder;
  Game g(folder.path);
  const int cash = g.handler().GetData("cash");
  // The flight school's last countdown leaves a normal flight a small margin; at a third of the speed it runs
  // out.
  const std::string out = g.Play(0, 7, [] {
    GameManager* gm = GameManager::instance.Get();
    if (Autopilot* pilot = gm && gm->playerHeli.Get() ? gm->playerHeli->Get<Autopilot>() : nullptr)
      pilot->cruiseSpeed = 5.0f;
  });
  EXPECT_EQ(g.exitCode, LevelQa::kFailed) << out;
  EXPECT_TRUE(HasLine(out, R"(level 1\.8: failed \(time out\) in 25[5-9] s)")) << out;
  EXPECT_TRUE(HasLine(out, R"(  countdown 255 s, 0 s left \(0% margin\))")) << out;
  EXPECT_EQ(g.handler().GetData("cash"), cash);
  EXPECT_FALSE((*(*g.handler().data.chapters)[0]->c_levels)[7]->l_cleared);
  EXPECT_NE(MenueManager::instance.Get(), nullptr);  // back in the menu
}

TEST(LevelQa, AnEngineCutHighUpCrashesTheHelicopterAndTheLevelFails) {
  Folder folder;
  Game g(folder.path);
  const int cash = g.handler().GetData("cash");
  bool cut = false;
  // The pilot flies high; once up there a player's finger switches the engine off through the HUD.
  const std::string out = g.Play(0, 0, [&] {
    GameManager* gm = GameManager::instance.Get();
    Autopilot* pilot = gm && gm->playerHeli.Get() ? gm->playerHeli->Get<Autopilot>() : nullptr;
    if (!pilot || cut) return;
    pilot->minClearance = 70.0f;
    if (gm->playerHeli->GetTransform().Position().y < 60.0f) return;
    pilot->SetEnabled(false);
    Node* toggle = g.sim->Find("HUD/GamePlay/Engine");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(g.sim->engine().System<UiSystem>().Tap(*toggle));
    cut = true;
  });
  EXPECT_TRUE(cut);
  EXPECT_EQ(g.exitCode, LevelQa::kFailed) << out;
  EXPECT_TRUE(HasLine(out, R"(level 1\.1: failed \(crashed\) in [0-9]+ s)")) << out;
  EXPECT_EQ(g.handler().GetData("cash"), cash);
}

TEST(LevelQa, ALevelTheGameplaySceneLacksIsAContentErrorNotAFlightOfAnotherLevel) {
  Folder folder;
  const auto [content, missing] = ContentLackingALevel(folder.path);
  ASSERT_FALSE(content.empty()) << "the gameplay scene has no first chapter with a list of missions";
  Game g(folder.path, content);
  ASSERT_NE(RuntimeResources::Instance()->LevelAt(0, missing), nullptr) << "the catalogue offers the level";
  const std::string level = fmt::format("1\\.{}", missing + 1);
  const int cash = g.handler().GetData("cash");
  const std::string out = g.Play(0, missing);
  EXPECT_EQ(g.exitCode, LevelQa::kContentError) << out;
  EXPECT_TRUE(HasLine(out, fmt::format(R"(level {0}: cannot be played: the gameplay scene has no level {0} \(it started 1\.1 instead\))", level)))
      << out;
  EXPECT_FALSE(HasLine(out, fmt::format("level {}: (flying|completed).*", level))) << out;
  EXPECT_EQ(g.handler().GetData("cash"), cash);
  EXPECT_FALSE((*(*g.handler().data.chapters)[0]->c_levels)[0]->l_cleared) << "level 1.1 was not flown for it";
}

}  // namespace
}  // namespace sky
