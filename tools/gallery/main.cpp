// skyhook-gallery <output folder>: plays the game headless on the virtual clock and draws a picture of every
// screen it reaches (splash, loading, menu and its panels, briefing, gameplay, pause, completion, failure), of
// the world from a helicopter's height over each of its places and of each catalogue helicopter on the hangar
// platform, then prints the list of files.
// Add a screen to `kMenuScreens` (the buttons that open it) or a viewpoint to `kViewpoints`; the helicopters
// come from the catalogue.
#include "common/FolderArgument.h"
#include "HeliPortrait.h"
#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "hud/UI_Manager.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/Scene.h"
#include "platform/services/DeviceFacts.h"
#include "platform/ui/Button.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sky;

// Menu screens: the buttons pressed, in order, to open each one from the main menu; screens whose buttons are
// not (yet) in the menu are skipped and listed as such.
struct MenuScreen {
  // Doubles as the picture's file name, to which Snap adds ".png", and as the label in the list of
  // skipped screens.
  const char* name;
  // Node paths from the main menu on. The first one that cannot be pressed gives up the whole
  // screen.
  std::vector<const char*> buttons;
};
// The menu is loaded afresh after each opened screen, so an entry cannot build on the presses of
// the one before it.
const std::vector<MenuScreen> kMenuScreens = {
    {"hangar", {"Menu/Main/HangarButton"}},
    {"level_selection", {"Menu/Main/PlayButton"}},
    {"settings", {"Menu/TopBar/Settings"}},
    {"rate_us", {"Menu/Main/RateButton"}},
};

// The world from a helicopter's height: eye and the point looked at, world metres.
struct Viewpoint {
  const char* name;
  // The two points must differ, since their difference is the view direction: world_town looks
  // along (560-880, 10-80, -400+600) = (-320, -70, 200).
  Vec3 eye, target;
};
const std::vector<Viewpoint> kViewpoints = {
    {"world_town", {880, 80, -600}, {560, 10, -400}},
    {"world_harbour", {560, 60, -560}, {620, 0, -820}},
    {"world_airfield", {-600, 80, -250}, {-840, 12, 60}},
    {"world_mountains", {150, 90, 900}, {120, 200, 1700}},
    {"world_forest", {-200, 100, 560}, {-600, 30, 950}},
    {"world_coast", {-200, 60, -850}, {200, -5, -1250}},
    {"world_lake_and_bridge", {1180, 70, 760}, {900, 5, 1080}},
    {"world_level_plain", {-120, 70, -260}, {40, 10, 150}},
    {"world_hospital", {760, 55, -250}, {700, 20, -312}},
    {"world_farms", {1400, 90, -300}, {1150, 12, 100}},
};

// Drives the game frame by frame and keeps the tally of pictures saved and screens skipped. Start
// must succeed before the first Snap, because it makes the target that Snap reads.
class Gallery {
 public:
  Gallery(std::filesystem::path out, std::filesystem::path data)
      : out_(std::move(out)),
        engine_({.clock = Clock::Mode::Virtual, .seed = 1, .contentDir = SKYHOOK_CONTENT_DIR, .dataDir = std::move(data)}),
        runner_(engine_) {
    RegisterAllTypes(engine_.Types());
    engine_.System<DeviceFacts>().SetScreenSize(kWidth, kHeight);
  }

  // Builds the context, renderer and target in that order, since OpenGL objects need a context to
  // be made in. On failure it returns false with the reason in `error`.
  bool Start(std::string* error) {
    context_ = render::GlContext::CreateOffscreen(error);
    if (!context_) return false;
    renderer_ = std::make_unique<render::Renderer>(engine_.ContentDir() / "shaders",
                                                   [](const std::string& e) { Log::Error("render: {}", e); });
    target_ = render::RenderTarget::Create(kWidth, kHeight, render::RenderTarget::Kind::Colour);
    if (!target_) {
      *error = "cannot make a 1280x720 picture";
      return false;
    }
    // The render system gets bare pointers while the gallery keeps ownership, so the destructor
    // has to detach them.
    engine_.System<RenderSystem>().Attach(renderer_.get(), target_.get());
    // Frames between pictures advance the game without drawing; Snap turns drawing on for its
    // single frame.
    engine_.SetRenderEnabled(false);
    return true;
  }
  // Runs before any member is destroyed, so the render system lets go of the renderer and target
  // while they still exist.
  ~Gallery() { engine_.System<RenderSystem>().Detach(); }

  Engine& engine() { return engine_; }
  // Stops early once the game asks to quit, so fewer than `n` frames may have run.
  void Frames(int n) {
    for (int i = 0; i < n && !engine_.QuitRequested(); ++i) runner_.Frame();
  }
  // Counts sixty frames to the second and drops any fraction of a frame: 0.8 gives 48 frames.
  void Seconds(double s) { Frames(int(s * 60)); }
  Node* Find(std::string_view path) const {
    for (Scene* s : engine_.Scenes())
      if (Node* n = s->Find(path)) return n;
    return nullptr;
  }
  // A scene that is still listed but already unloading does not count.
  bool SceneLive(const char* name) const {
    Scene* s = engine_.FindScene(name);
    return s && s->IsLive() && !s->IsUnloading();
  }
  CustomSceneManager* Scenes() { return CustomSceneManager::instance.Get(); }
  // Gives up quietly after 3000 frames (50 s at sixty a second), so a caller that depends on the
  // scene checks SceneLive afterwards.
  void UntilLoaded() {
    for (int i = 0; i < 3000 && Scenes() && Scenes()->IsLoading(); ++i) Frames(1);
  }
  // Fires the click handler directly, without pointer input. A button that is missing or hidden by
  // an inactive parent gives false.
  bool Press(const char* path) {
    Node* n = Find(path);
    Button* b = n ? n->Get<Button>() : nullptr;
    if (!b || !n->ActiveInHierarchy()) return false;
    b->onClick.Invoke();
    return true;
  }

  // Advances the game by one drawn frame and saves it. A picture that cannot be saved is logged
  // and stays out of Written(), which decides the exit status.
  void Snap(const std::string& name) {
    engine_.SetRenderEnabled(true);
    runner_.Frame();
    engine_.SetRenderEnabled(false);
    const auto file = out_ / (name + ".png");
    std::string error;
    if (!target_->ReadPixels().SavePng(file, &error)) {
      Log::Error("gallery: {}", error);
      return;
    }
    written_.push_back(file.string());
  }
  void Skip(const std::string& name, const std::string& why) { skipped_.push_back(name + ": " + why); }
  const std::vector<std::string>& Written() const { return written_; }
  const std::vector<std::string>& Skipped() const { return skipped_; }

  // The screen size told to the game and the size of the target both come from here; the
  // "1280x720" in the messages is written by hand and has to follow.
  static constexpr int kWidth = 1280, kHeight = 720;

 private:
  std::filesystem::path out_;
  // Declaration order matters: the runner is built on the engine, and the context comes before the
  // renderer and target so that it is destroyed after them.
  Engine engine_;
  HeadlessRunner runner_;
  std::unique_ptr<render::GlContext> context_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::RenderTarget> target_;
  std::vector<std::string> written_, skipped_;
};

// Expects the main menu to be live. Reloading it after every screen keeps an opened panel out of
// the next picture.
void MenuScreens(Gallery& g) {
  g.Snap("menu");
  for (const MenuScreen& screen : kMenuScreens) {
    bool pressed = true;
    for (const char* button : screen.buttons) {
      if (!g.Press(button)) {
        g.Skip(screen.name, std::string("no button ") + button + " on screen");
        pressed = false;
        break;
      }
      // Lets the opened panel settle before the next press or the picture.
      g.Seconds(1.0);
    }
    if (!pressed) continue;
    if (!g.SceneLive("MainMenue")) {  // the button left the menu (play went straight to a level)
      g.Skip(screen.name, "its button left the menu");
      g.UntilLoaded();
      g.Scenes()->LoadSceneAsync("MainMenue", GameSession::MainMenu);
      g.UntilLoaded();
      g.Seconds(0.5);
      continue;
    }
    g.Snap(screen.name);
    // Back to a clean menu for the next one.
    g.Scenes()->LoadSceneAsync("MainMenue", GameSession::MainMenu);
    g.UntilLoaded();
    g.Seconds(0.5);
  }
}

// `chapter` and `level` count from 0. The choice is stored before the load begins, so it is in
// place when the level starts.
void StartLevel(Gallery& g, int chapter, int level, bool loadingShot) {
  DataHandler::Instance()->data.selectedChapterIndex = chapter;
  DataHandler::Instance()->data.selectedLevelIndex = level;
  g.Scenes()->LoadSceneAsync("Envoirnment_b", GameSession::Story);
  if (loadingShot) {
    g.Seconds(1.0);
    g.Snap("loading_level");
  }
  g.UntilLoaded();
  g.Frames(3);
}

// Loading, briefing, gameplay, pause and completion come from one run of the first level, in that
// order; failure needs a second level, because the first has been completed by then.
void LevelScreens(Gallery& g) {
  StartLevel(g, 0, 0, true);
  g.Seconds(0.5);
  g.Snap("briefing");
  UI_Manager* hud = UI_Manager::instance.Get();
  GameManager* gm = GameManager::instance.Get();
  if (!hud || !gm) {
    g.Skip("gameplay", "the level has no HUD or level controller");
    return;
  }
  hud->OnConfirmBreafing();
  if (auto* heli = gm->PlayerEngine()) heli->StartEngine();
  g.Seconds(3);
  g.Snap("gameplay");
  hud->OnPauseButton();
  g.Frames(2);
  g.Snap("pause");
  // Resumed first, so that the completion sequence does not start in a paused game.
  hud->OnResumeGame();
  g.Frames(2);
  gm->LevelCompleteSequence();
  g.Seconds(3);
  g.Snap("completion");

  StartLevel(g, 0, 1, false);
  // Looked up again through `instance`, since `hud` and `gm` were taken from the level loaded
  // before.
  UI_Manager::instance->OnConfirmBreafing();
  GameManager::instance->LevelFailedSequence();
  g.Seconds(4);
  g.Snap("failure");
}

// Every level's briefing as the player reads it (after the opening cutscene, where the level has one): the
// texts are written per level and must fit their panel.
void BriefingScreens(Gallery& g) {
  const auto catalogue = RuntimeResources::Instance();
  if (!catalogue) {
    g.Skip("briefings", "no catalogue");
    return;
  }
  for (std::size_t c = 0; c < catalogue->chapters.size(); ++c) {
    for (std::size_t l = 0; l < catalogue->chapters[c].chapterLevels.size(); ++l) {
      // Names count from 1 and indices from 0: chapter 0, level 2 becomes briefing_1_3.
      const std::string name = "briefing_" + std::to_string(c + 1) + "_" + std::to_string(l + 1);
      StartLevel(g, static_cast<int>(c), static_cast<int>(l), false);
      // Fetches the HUD on every call, as it may not exist yet in the first frames.
      auto shown = [] {
        const UI_Manager* hud = UI_Manager::instance.Get();
        const Node* panel = hud ? hud->Breafing_UI.Get() : nullptr;
        return panel && panel->ActiveInHierarchy();
      };
      // At most 900 frames, which leaves time for an opening cutscene to end.
      for (int i = 0; i < 60 * 15 && !shown(); ++i) g.Frames(1);
      if (!shown()) {
        g.Skip(name, "no briefing within 15 s");
        continue;
      }
      g.Seconds(0.5);  // the panel's entrance
      g.Snap(name);
    }
  }
}

void WorldViews(Gallery& g) {
  StartLevel(g, 0, 0, false);
  if (UI_Manager::instance) UI_Manager::instance->OnConfirmBreafing();
  g.Seconds(1);
  if (Node* hud = g.Find("HUD")) hud->SetActive(false);
  Node* camera = g.Find("ScreenCamera");
  if (!camera) {
    g.Skip("world views", "the level has no ScreenCamera");
    return;
  }
  // Switched off before the camera is placed by hand, so that the two do not compete for its
  // position.
  if (auto* brain = camera->Get<CameraBrain>()) brain->SetEnabled(false);
  for (const Viewpoint& v : kViewpoints) {
    camera->GetTransform().SetPosition(v.eye);
    camera->GetTransform().SetRotation(LookRotation(v.target - v.eye));
    g.Frames(2);
    g.Snap(v.name);
  }
}

// Each helicopter of the catalogue from the front three-quarter, standing on the hangar platform.
void HelicopterViews(Gallery& g) {
  g.Scenes()->LoadSceneAsync("HeliPortrait", GameSession::MainMenu);
  g.UntilLoaded();
  if (!g.SceneLive("HeliPortrait")) {
    g.Skip("helicopters", "the HeliPortrait scene did not load");
    return;
  }
  for (const std::string& name : portrait::HelicopterTemplates()) {
    // Keeps what follows the slash: "heli/Heli01" becomes heli_Heli01.
    const std::string picture = "heli_" + name.substr(name.find('/') + 1);
    std::string error;
    // A fill above 1 brings the camera nearer than the distance at which the bounding sphere just
    // fits, here to 1/1.35 = 0.74 of it.
    Node* heli = portrait::Pose(g.engine(), name, float(Gallery::kWidth) / Gallery::kHeight, 1.35f, &error);
    // The error text decides, not the pointer: Pose can return a helicopter together with an
    // error, and that one must be destroyed below as well.
    if (!error.empty()) {
      g.Skip(picture, error);
    } else {
      g.Frames(2);
      g.Snap(picture);
    }
    if (heli) g.engine().Destroy(*heli);
    g.Frames(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: skyhook-gallery <output folder>\n"
                      "Plays the game headless and writes a 1280x720 picture of each screen and world viewpoint.\n";
  int exitCode = 0;
  const auto folderArgument = sky::tools::FolderArgument(argc, argv, usage, exitCode);
  if (!folderArgument) return exitCode;
  const std::filesystem::path out = *folderArgument;
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  // A fresh save every run, so the pictures show the game as a new player sees it.
  const std::filesystem::path data = out / ".gallery-data";
  std::filesystem::remove_all(data, ec);
  std::filesystem::create_directories(data, ec);

  // The inner block ends the gallery, and the engine with it, before the data folder it was given
  // is deleted.
  int status = 0;
  {
    Gallery g(out, data);
    std::string error;
    if (!g.Start(&error)) {
      std::fprintf(stderr, "skyhook-gallery: %s\n", error.c_str());
      return 1;
    }
    BaseScene::Load(g.engine());
    g.Seconds(1.0);
    g.Snap("splash");
    // Waits up to 600 frames for the splash to hand over to loading, then goes 48 frames further
    // so the picture falls within the loading screen.
    for (int i = 0; i < 60 * 10 && !(g.Scenes() && g.Scenes()->IsLoading()); ++i) g.Frames(1);
    g.Seconds(0.8);
    g.Snap("loading");
    g.UntilLoaded();
    g.Seconds(1.0);
    if (g.SceneLive("MainMenue")) MenuScreens(g);
    else g.Skip("menu", "the main menu did not load");
    LevelScreens(g);
    BriefingScreens(g);
    WorldViews(g);
    HelicopterViews(g);
    for (const std::string& file : g.Written()) std::printf("%s\n", file.c_str());
    for (const std::string& skipped : g.Skipped()) std::printf("skipped %s\n", skipped.c_str());
    // Skipped screens do not fail the run; it fails when not one picture was saved.
    if (g.Written().empty()) status = 1;
  }
  std::filesystem::remove_all(data, ec);
  return status;
}
