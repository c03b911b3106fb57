#include "core/CustomSceneManager.h"

#include <exception>
#include <filesystem>
#include <thread>

#include "ads/AdvertisingFacade.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "core/ServiceSlot.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sky {

CustomSceneManager::CustomSceneManager() = default;

CustomSceneManager::~CustomSceneManager() {
  // A read still on the worker finishes before the manager goes.
  if (fileRead_.valid()) fileRead_.wait();
}

GameSession CustomSceneManager::CurrentSession() {
  if (DataHandler* dh = DataHandler::Instance()) return dh->currentSession;
  return session_;
}

void CustomSceneManager::OnWake() {
  // The last one woken wins; the base scene holds one.
  GetEngine().SetInstance(instance, this);
  session_ = GameSession::Loading;
  flow_.SetFallback(initialScene, GameSession::MainMenu);
}

void CustomSceneManager::OnFirstActivated() {
  if (Loading) Loading->SetActive(false);
  StartSequence(Boot());
}

Sequence CustomSceneManager::Boot() {
  co_await Seconds(kBootWait);
  LoadSceneAsync(initialScene, GameSession::MainMenu);
  if (auto* ads = ServiceSlot<AdvertisingFacade>::Get()) ads->LoadAd();
}

void CustomSceneManager::OnFrame() { flow_.Update(GetEngine().GetTime().GameTime()); }

void CustomSceneManager::OnDisabled() {
  if (fileRead_.valid()) fileRead_.wait();
}

void CustomSceneManager::LoadScene(std::string s) {
  LoadSceneAsync(s, s == initialScene ? GameSession::MainMenu : GameSession::Story);
}

void CustomSceneManager::LoadSceneAsync(std::string s, GameSession session) {
  if (flow_.Busy()) {
    Log::Warn("CustomSceneManager: load of \"{}\" ignored, \"{}\" is still loading", s, flow_.LoadingScene());
    return;
  }
  if (!loadingHitns.empty()) {
    int index = GetEngine().Cosmetic().Range(0, static_cast<int>(loadingHitns.size()));
    hint_ = loadingHitns[static_cast<size_t>(index)];
    if (Text* text = hintText.Get()) text->text = hint_;
  }
  flow_.RequestLoad(s, session, GetEngine().GetTime().GameTime());
  currentScene = flow_.CurrentScene();
}

void CustomSceneManager::SetSession(GameSession session) {
  session_ = session;
  if (DataHandler* dh = DataHandler::Instance()) dh->currentSession = session;
}

void CustomSceneManager::UnloadScene(const std::string& scene) {
  if (Scene* s = GetEngine().FindScene(scene)) GetEngine().UnloadScene(*s);
}

void CustomSceneManager::LoadingScreenShown(const std::string& scene) {
  SetProgress(0);
  OnSceneStartLoad.Invoke(scene);
  if (Loading) Loading->SetActive(true);
}

bool CustomSceneManager::BeginLoad(const std::string& scene, std::string& error) {
  std::filesystem::path file = GetEngine().ContentDir() / "scenes" / (scene + ".json");
  std::error_code ec;
  if (scene.empty() || !std::filesystem::is_regular_file(file, ec)) {
    error = "there is no scene file scenes/" + scene + ".json";
    return false;
  }
  loadingName_ = scene;
  loadingSource_ = "scenes/" + scene + ".json";
  std::string display = loadingSource_;
  fileRead_ = std::async(std::launch::async, [file, display] { return content::ReadFile(file, display); });
  return true;
}

SceneLoadFlow::Poll CustomSceneManager::PollLoad(float& progress, std::string& error) {
  if (!fileRead_.valid()) {
    error = "no load is running";
    return SceneLoadFlow::Poll::Failed;
  }
  // The frame the load begins only reports the read under way; the next frame takes the file (waiting for the
  // worker if it is not done, so a run takes the same frames every time) and builds the scene.
  if (!std::exchange(readReported_, true)) {
    progress = 0.5f;
    return SceneLoadFlow::Poll::Running;
  }
  readReported_ = false;
  try {
    std::string json = fileRead_.get();
    Scene& scene = GetEngine().LoadSceneJson(json, loadingName_, LoadMode::Additive, loadingSource_);
    (void)scene;
  } catch (const std::exception& e) {
    error = e.what();
    // Whatever was built of the bad scene goes with it.
    if (Scene* half = GetEngine().FindScene(loadingName_)) GetEngine().UnloadScene(*half);
    return SceneLoadFlow::Poll::Failed;
  }
  progress = 1.0f;
  return SceneLoadFlow::Poll::Done;
}

void CustomSceneManager::SetProgress(float progress) {
  progress_ = progress;
  if (Slider* bar = slider.Get()) bar->SetValue(progress);
}

void CustomSceneManager::SceneReady(const std::string& scene, GameSession session) {
  currentScene = flow_.CurrentScene();
  OnSceneLoaded.Invoke(scene);
  OnSceneLoad.Invoke();
  if (Loading) Loading->SetActive(false);
  SetSession(session);
  // The catalogue is read again on its next use after a return to the menu.
  if (session == GameSession::MainMenu) RuntimeResources::Release();
  if (Scene* s = GetEngine().FindScene(scene)) GetEngine().SetActiveScene(*s);
}

void CustomSceneManager::LoadFailed(const std::string& scene, const std::string& error, bool fallingBack) {
  currentScene = flow_.CurrentScene();
  if (fallingBack)
    Log::Error("CustomSceneManager: scene \"{}\" failed to load: {}; going back to \"{}\"", scene, error,
               initialScene);
  else {
    // Without the menu there is nothing to show: end the program with a failure instead of a blank screen.
    Log::Error("CustomSceneManager: scene \"{}\" failed to load: {}; the game cannot go on without it", scene,
               error);
    GetEngine().RequestQuit(1);
  }
}

void CustomSceneManager::LoadingScreenHidden() {
  if (Loading) Loading->SetActive(false);
}

}  // namespace sky
