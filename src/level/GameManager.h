// The level controller of the gameplay scene, one per loaded level: puts the selected helicopter in, aims the
// cameras and the rope at it, completes the level on the landing spot, and runs the completion and failure
// sequences. Reached by objectives, HUD and helicopter through `instance`. First to activate in the level.
#pragma once

#include <string>
#include <vector>

#include "heli/HeliMainEngine.h"
#include "heli/ILevelEvents.h"
#include "level/LevelRunOrder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/content/Template.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;
class Template;
class Mission;
class LevelHelicopter;

class GameManager final : public Component, public ILevelEvents {
 public:
  static constexpr int RunOrder = LevelRunOrder::kLevelController;
  static constexpr float kCompletedTimeScale = 0.2f;  // slow motion behind the completion screen
  static constexpr float kFailedTimeScale = 0.5f;     // the grey failure shot
  static constexpr float kFailedScreenDelay = 1.5f;   // seconds of game time before the failure screen
  // The failure panel's line, by what ended the level.
  static constexpr const char* kCrashedText = "The helicopter crashed. Try again?";
  static constexpr const char* kDitchedText = "The helicopter went into the water. Try again?";
  static constexpr const char* kTimeUpText = "Time is up. Try again?";

  static inline Ref<GameManager> instance;

  Ref<Node> cloudFade;                  // the cloud layer that travels with the helicopter
  Vec3 offset{0, 0, 0};                 // cloud layer position relative to the helicopter, metres
  bool wantedSpot = false;              // the helicopter is inside the landing zone (set by its checkpoint)
  bool isCompleted = false;             // the landing completion has fired
  std::vector<Ref<Node>> _Helicopters;  // one per helicopter, in hangar order
  Ref<Node> theLevel;                   // the active mission's object (set by its chapter)
  int selectedChapter = 0;
  int selectedLevel = 0;
  int selectedHeli = 0;
  Ref<Node> playerHeli;                 // the "Player"-tagged helicopter, found at level start
  Ref<Template> crashExplosion;         // spawned by the helicopter at a crash
  Ref<Node> radialBlur;                 // the camera effect whose grey amount the failure sets
  int lvlRewardCash = 0;                // credited when the player continues; doubled by the cash ad
  int lvlRewardCoins = 0;
  Ref<Node> mainCam;                    // the orbiting main camera
  std::vector<Ref<Node>> cams;          // camera rigs; 0 is active at start
  int currentCamIndex = 0;
  Ref<Node> line;                       // the rescue/cargo rope

  void OnWake();
  void OnDisabled();
  void OnFirstActivated();
  void OnFrame();

  // Ends the level as completed or as failed. The first of the two wins and later calls do nothing, so a bonus
  // is never credited twice and a failed level is never saved as completed (LevelEnded() tells callers).
  void LevelCompleteSequence();
  void LevelFailedSequence() override;
  void CheckComplete();
  void SwitchCamera();
  void ShowRewardedCashX2();

  // ILevelEvents: the flight model's crash.
  const Template* CrashExplosion() const override { return crashExplosion.Get(); }

  enum class Outcome { Playing, Completed, Failed };
  Outcome GetOutcome() const { return outcome_; }
  bool LevelEnded() const { return outcome_ != Outcome::Playing; }
  Mission* TheMission() const;
  // Why the level failed, for the failure panel: a crash, a ditching, else the countdown.
  const char* FailureText() const;
  // What the level reads of playerHeli (grounded, rope points, engine switch), or null.
  LevelHelicopter* PlayerHeli() const;
  // The flight model itself on playerHeli, or null.
  HeliMainEngine* PlayerEngine() const;

  static void Reflect(auto& r) {
    r.Field("cloudFade", &GameManager::cloudFade);
    r.Field("offset", &GameManager::offset);
    r.Field("wantedSpot", &GameManager::wantedSpot);
    r.Field("isCompleted", &GameManager::isCompleted);
    r.Field("_Helicopters", &GameManager::_Helicopters);
    r.Field("theLevel", &GameManager::theLevel);
    r.Field("selectedChapter", &GameManager::selectedChapter);
    r.Field("selectedLevel", &GameManager::selectedLevel);
    r.Field("selectedHeli", &GameManager::selectedHeli);
    r.Field("playerHeli", &GameManager::playerHeli);
    r.Field("crashExplosion", &GameManager::crashExplosion);
    r.Field("radialBlur", &GameManager::radialBlur);
    r.Field("lvlRewardCash", &GameManager::lvlRewardCash);
    r.Field("lvlRewardCoins", &GameManager::lvlRewardCoins);
    r.Field("mainCam", &GameManager::mainCam);
    r.Field("cams", &GameManager::cams);
    r.Field("currentCamIndex", &GameManager::currentCamIndex);
    r.Field("line", &GameManager::line);
    r.Op("LevelCompleteSequence", &GameManager::LevelCompleteSequence);
    r.Op("LevelFailedSequence", &GameManager::LevelFailedSequence);
    r.Op("SwitchCamera", &GameManager::SwitchCamera);
    r.Op("ShowRewardedCashX2", &GameManager::ShowRewardedCashX2);
  }

 private:
  Sequence FailureSequence();
  void PlaceHelicopter();

  void PlaceCamerasAtStart();

  Outcome outcome_ = Outcome::Playing;
  // The mission places the helicopter after the cameras were aimed (when it starts, and again when a cutscene
  // hands the helicopter back), so the main camera's starting view waits for either to be seen.
  Ref<Node> camerasPlacedFor_;
  bool heliWasLive_ = false;
};

}  // namespace sky
