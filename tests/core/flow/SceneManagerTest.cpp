/*
 * Runs CustomSceneManager inside a real engine, frame by frame and without a display, on a small
 * base scene and the scenes in the flow test data. The fixture registers the component types,
 * loads the base scene and records the manager's start and loaded events in one list, so their
 * order can be checked. The tests then step by game time or until the manager stops loading, and
 * look at the scenes, the session, the progress and the log. The last two tests boot engines of
 * their own, one to see a failed menu end the game and one to see the base services wake.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/AdsStandIn.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/RegisterCoreFlowTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/engine/HeadlessRunner.h"

namespace sky {
namespace {

// The scene manager on a small base scene, loading the small scenes of tests/data/flow.
constexpr const char* kBase = R"({"nodes": [
  {"name": "Ads", "components": [{"type": "AdsStandIn"}]},
  {"name": "SceneManager", "components": [{"type": "CustomSceneManager", "initialScene": "MainMenue",
     "loadingHitns": ["one hint", "another hint"], "Loading": {"ref": 5}}]},
  {"id": 5, "name": "LoadingScreen", "active": false},
  {"name": "Splash", "components": [{"type": "SplashScreen"}]}
]})";

struct SceneManagerTest : ::testing::Test {
  Engine engine{[] {
    EngineOptions o;
    o.contentDir = std::string(SKYHOOK_TEST_DATA) + "/flow";
    return o;
  }()};
  HeadlessRunner runner{engine};
  std::vector<std::string> events;
  double startedAt = -1;  // game time of the last start-load event
  EventToken started, loaded;

  // The order matters: the types must be registered before the base scene that names them is
  // loaded, and manager() can be used only after that load has created the manager.
  SceneManagerTest() {
    RegisterCoreFlowTypes(engine.Types());
    AdsStandIn::RegisterType(engine.Types());
    engine.LoadSceneJson(kBase, "Base", LoadMode::Additive, "inline:Base");
    started = CustomSceneManager::OnSceneStartLoad.Subscribe([this](std::string s) {
      events.push_back("start " + s);
      startedAt = engine.GetTime().GameTime();
    });
    loaded = CustomSceneManager::OnSceneLoaded.Subscribe([this](std::string s) { events.push_back("loaded " + s); });
    manager().OnSceneLoad.AddListener([this] { events.push_back("OnSceneLoad"); });
  }
  // The two events are static and their handlers capture this, so the subscriptions must end with
  // the fixture or a later load would call into a destroyed object.
  ~SceneManagerTest() override {
    started.Reset();
    loaded.Reset();
  }
  CustomSceneManager& manager() { return *CustomSceneManager::instance.Get(); }
  // The node exists from the start but is inactive, so this relies on FindByName passing over
  // inactive nodes.
  bool LoadingShown() { return engine.FindByName("LoadingScreen") != nullptr; }
  bool SplashShown() { return engine.FindByName("Splash") != nullptr; }
  // The tiny allowance keeps rounding in the summed frame times from costing an extra frame.
  void Seconds(double s) {
    double end = engine.GetTime().GameTime() + s - 1e-9;
    while (engine.GetTime().GameTime() < end) runner.Frame();
  }
  // Runs frames until the scene itself loads (the session says so) or the switch is over.
  void UntilRealLoad() {
    for (int i = 0; i < 1000 && manager().IsLoading() && CustomSceneManager::CurrentSession() != GameSession::Loading;
         ++i)
      runner.Frame();
  }
  // Returns at once when no load is running, so a load must already have started. The frame cap
  // turns a stuck load into a failed check.
  void UntilLoaded() {
    for (int i = 0; i < 1000 && manager().IsLoading(); ++i) runner.Frame();
  }
  // Scenes on their way out may still be in the engine's list, so they are left out of the count.
  int ContentScenes(std::string_view name) {
    int n = 0;
    for (Scene* s : engine.Scenes()) n += s->Name() == name && !s->IsUnloading();
    return n;
  }
};

TEST_F(SceneManagerTest, BootTimeline) {
  runner.Frame();
  EXPECT_TRUE(SplashShown());  // from the first frame, not after a dark wait
  Seconds(5.9);
  // six seconds of base scene only, behind the splash
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(SplashShown());
  // The first frame and 5.9 seconds stay short of the six-second wait; this step crosses it.
  Seconds(0.15);
  EXPECT_EQ(events, (std::vector<std::string>{"start MainMenue"}));
  EXPECT_TRUE(LoadingShown());
  EXPECT_FALSE(SplashShown());  // the loading screen takes over
  EXPECT_EQ(manager().Progress(), 0.0f);
  EXPECT_TRUE(manager().Hint() == "one hint" || manager().Hint() == "another hint");
  EXPECT_EQ(engine.FindByName("Ads")->Get<AdsStandIn>()->loadRequests, 1);  // the ads were asked to load
  // About 7.95 seconds since boot, plus the first frame. The load screen came up at six seconds
  // and must last two, so the scene may not begin before eight.
  Seconds(1.9);
  EXPECT_EQ(ContentScenes("MainMenue"), 0);  // the minimum screen time is not up
  UntilLoaded();
  EXPECT_GE(engine.GetTime().GameTime() - startedAt, 2.0 - 1e-6);
  EXPECT_EQ(events, (std::vector<std::string>{"start MainMenue", "loaded MainMenue", "OnSceneLoad"}));
  EXPECT_FALSE(LoadingShown());
  EXPECT_FALSE(SplashShown());  // and it does not come back behind the menu
  EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::MainMenu);
  EXPECT_EQ(manager().Progress(), 1.0f);
  EXPECT_EQ(manager().currentScene, "MainMenue");
  EXPECT_NE(engine.FindByName("MenuRoot"), nullptr);
}

TEST_F(SceneManagerTest, SessionIsLoadingFromTheRealLoadUntilReady) {
  // Gets past the six-second wait first, so that UntilLoaded has the menu's load to wait for.
  Seconds(6.05);
  UntilLoaded();
  manager().LoadSceneAsync("Envoirnment_b", GameSession::Story);
  EXPECT_EQ(manager().Progress(), 0.0f);  // every load starts the bar at 0
  // the session per frame, repeats dropped: the menu's behind the screen, Loading while the scene loads
  std::vector<GameSession> sessions{CustomSceneManager::CurrentSession()};
  std::vector<float> progress;
  while (manager().IsLoading()) {
    runner.Frame();
    if (sessions.back() != CustomSceneManager::CurrentSession()) sessions.push_back(CustomSceneManager::CurrentSession());
    // Only changes are kept, so the expected list holds the distinct steps whatever number of
    // frames each one lasts.
    if (progress.empty() || progress.back() != manager().Progress()) progress.push_back(manager().Progress());
  }
  EXPECT_EQ(sessions, (std::vector<GameSession>{GameSession::MainMenu, GameSession::Loading, GameSession::Story}));
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(ContentScenes("MainMenue"), 0);
  EXPECT_EQ(ContentScenes("Envoirnment_b"), 1);
}

TEST_F(SceneManagerTest, DoubleRequestsLeaveOneContentScene) {
  Seconds(6.05);
  UntilLoaded();
  LogCapture log;
  manager().LoadSceneAsync("Envoirnment_b", GameSession::Story);
  // Lets the first request get under way, so the second arrives while the loading screen is up.
  runner.Frame();
  manager().LoadSceneAsync("Envoirnment_b", GameSession::Story);  // a double tap on the loading screen
  UntilRealLoad();
  ASSERT_TRUE(manager().IsLoading());
  manager().LoadSceneAsync("MainMenue", GameSession::MainMenu);  // and one while the scene itself loads
  UntilLoaded();
  runner.Frame();
  // One warning for each of the two refused requests and none from the load that goes through.
  EXPECT_EQ(log.Count(LogLevel::Warn), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "still loading"));
  EXPECT_EQ(ContentScenes("Envoirnment_b"), 1);
  EXPECT_EQ(ContentScenes("MainMenue"), 0);
  EXPECT_EQ(manager().currentScene, "Envoirnment_b");
}

TEST_F(SceneManagerTest, RestartLoadsTheSameSceneAgain) {
  Seconds(6.05);
  UntilLoaded();
  manager().LoadSceneAsync("Envoirnment_b", GameSession::Story);
  UntilLoaded();
  Node* first = engine.FindByName("LevelRoot");
  // The name alone cannot tell the old level from the new one, and the raw pointer would dangle
  // after the switch. A Ref turns null once its node is destroyed.
  Ref<Node> firstRef = first;
  manager().LoadSceneAsync(manager().currentScene, GameSession::Story);
  UntilLoaded();
  runner.Frame();
  EXPECT_TRUE(firstRef.IsNull());  // the old copy went
  EXPECT_NE(engine.FindByName("LevelRoot"), nullptr);
  EXPECT_EQ(ContentScenes("Envoirnment_b"), 1);
}

TEST_F(SceneManagerTest, FailedLoadsFallBackToTheMenu) {
  struct Row {
    const char* scene;
    const char* logged;  // part of the error line
  };
  // The first scene has no file at all; the second has one but names a component type that does
  // not exist, so it fails while its content is being read.
  for (Row r : {Row{"Nowhere", "no scene file scenes/Nowhere.json"}, Row{"Broken", "NoSuchComponent"}}) {
    SCOPED_TRACE(r.scene);
    // Needed for the first row only. In the second the menu is already loaded again and these
    // seconds just pass.
    Seconds(6.05);
    UntilLoaded();
    LogCapture log;
    manager().LoadSceneAsync(r.scene, GameSession::Story);
    // Covers both the failed load and the return to the menu, since the manager must count as
    // loading until the menu is ready.
    UntilLoaded();
    runner.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, r.logged));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "going back to \"MainMenue\""));
    EXPECT_EQ(ContentScenes(r.scene), 0);
    EXPECT_EQ(ContentScenes("MainMenue"), 1);
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::MainMenu);
  }
}

TEST(BaseSceneBoot, AMenuThatCannotLoadEndsTheGameWithAFailure) {
  for (const char* menu : {"Broken", "Nowhere"}) {
    SCOPED_TRACE(menu);
    EngineOptions o;
    o.contentDir = std::string(SKYHOOK_TEST_DATA) + "/flow";
    Engine engine(std::move(o));
    RegisterCoreFlowTypes(engine.Types());
    AdsStandIn::RegisterType(engine.Types());
    std::string base = kBase;
    // Replaces the 9 letters of the name and its two quotes, 11 characters, so the manager's
    // initial scene becomes one that cannot load.
    base.replace(base.find("\"MainMenue\""), 11, std::string("\"") + menu + "\"");
    engine.LoadSceneJson(base, "Base", LoadMode::Additive, "inline:Base");
    LogCapture log;
    HeadlessRunner runner(engine);
    // The limit of 1200 ends the run when the game does not quit by itself, and the check below
    // then fails.
    runner.RunUntil([&] { return engine.QuitRequested(); }, 60 * 20);
    EXPECT_TRUE(engine.QuitRequested()) << "not a blank screen forever";
    EXPECT_EQ(engine.ExitCode(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the game cannot go on without it"));
  }
}

TEST(BaseSceneBoot, EveryServiceWakesWhateverTheirOrder) {
  EngineOptions o;
  o.contentDir = std::string(SKYHOOK_TEST_DATA) + "/flow";
  Engine engine(std::move(o));
  // Both sets of core types are registered, since this base scene holds the DataHandler as well as
  // the flow components.
  RegisterCoreTypes(engine.Types());
  RegisterCoreFlowTypes(engine.Types());
  AdsStandIn::RegisterType(engine.Types());
  BaseScene::Load(engine, "BaseOrder");
  for (const char* name : {"DataHandler", "Ads", "More"}) {
    Node* n = engine.FindByName(name);
    // Stops here on a missing node, because the checks below dereference it.
    ASSERT_NE(n, nullptr) << name;
    EXPECT_TRUE(n->GetScene().IsPersistent()) << name;
    EXPECT_TRUE(n->Components()[0]->IsActiveAndEnabled()) << name;
  }
}

}  // namespace
}  // namespace sky
