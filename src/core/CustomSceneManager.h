// The scene manager of the persistent base scene: boots into the main menu, then switches the one content
// scene on top of the base scene (menu <-> gameplay) behind the loading screen, and tracks the session.
// Menu, HUD and boot call LoadSceneAsync; it advances its SceneLoadFlow every frame and loads scene files on a
// worker, building the objects on the main loop.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSession.h"
#include "core/SceneLoadFlow.h"
#include "platform/content/HandlerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

class Node;
class Scene;

class CustomSceneManager final : public Component, private SceneLoadFlow::Port {
 public:
  static constexpr int RunOrder = -50;
  static constexpr float kBootWait = 6.0f;  // seconds of game time before the main menu loads

  static inline Ref<CustomSceneManager> instance;

  std::string initialScene = "MainMenue";  // the main menu, loaded at boot
  std::string currentScene;               // the content scene loaded or loading; empty at boot
  std::vector<std::string> loadingHitns;  // one is shown at random on the loading screen
  Ref<Slider> slider;                     // load progress bar, 0..1
  Ref<Text> hintText;                     // hint line
  Ref<Node> Loading;                      // the loading screen

  static inline Event<void(std::string)> OnSceneStartLoad{"CustomSceneManager.OnSceneStartLoad"};
  static inline Event<void(std::string)> OnSceneLoaded{"CustomSceneManager.OnSceneLoaded"};
  HandlerList OnSceneLoad;  // listeners set up with the base scene

  CustomSceneManager();
  ~CustomSceneManager() override;

  void OnWake();
  void OnFirstActivated();
  void OnFrame();
  void OnDisabled();

  // Switches to scene `s` and enters `session` when it is ready. Returns at once. Ignored with a warning while
  // another switch runs.
  void LoadSceneAsync(std::string s, GameSession session);
  // Bindable form for content buttons: the menu scene, or any other scene in the story session.
  void LoadScene(std::string s);

  // What the loading screen shows (also without its widgets).
  float Progress() const { return progress_; }
  const std::string& Hint() const { return hint_; }
  bool IsLoading() const { return flow_.Busy(); }
  // The session the game is in: the data handler's currentSession (kept here too for a run without one).
  static GameSession CurrentSession();

  static void Reflect(auto& r) {
    r.Field("initialScene", &CustomSceneManager::initialScene);
    r.Field("currentScene", &CustomSceneManager::currentScene);
    r.Field("loadingHitns", &CustomSceneManager::loadingHitns);
    r.Field("slider", &CustomSceneManager::slider);
    r.Field("hintText", &CustomSceneManager::hintText);
    r.Field("Loading", &CustomSceneManager::Loading);
    r.Field("OnSceneLoad", &CustomSceneManager::OnSceneLoad);
    r.Op("LoadScene", &CustomSceneManager::LoadScene);
  }

 private:
  Sequence Boot();
  void SetSession(GameSession session) override;

  // SceneLoadFlow::Port
  void UnloadScene(const std::string& scene) override;
  void LoadingScreenShown(const std::string& scene) override;
  bool BeginLoad(const std::string& scene, std::string& error) override;
  SceneLoadFlow::Poll PollLoad(float& progress, std::string& error) override;
  void SetProgress(float progress) override;
  void SceneReady(const std::string& scene, GameSession session) override;
  void LoadFailed(const std::string& scene, const std::string& error, bool fallingBack) override;
  void LoadingScreenHidden() override;

  SceneLoadFlow flow_{*this};
  float progress_ = 0;
  std::string hint_;
  // The scene file being read on a worker; the objects are built on the main loop once it is in.
  std::string loadingName_;
  std::string loadingSource_;
  std::future<std::string> fileRead_;
  bool readReported_ = false;  // the first poll of this load has reported the read under way
  static inline GameSession session_ = GameSession::Loading;
};

}  // namespace sky
