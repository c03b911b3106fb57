/*
 * Passes the objectives' requests on to the running level: its controller and mission, the run
 * totals, the HUD, the sound table and components on scene nodes. The adapter keeps no state and
 * looks its target up again on each call, so one that appears or goes away later is picked up
 * without relinking. When the target is missing, a command does nothing and a query returns null,
 * false or 0.
 */
#include "objectives/GameObjectiveWorld.h"

#include <string>

#include "core/PlayerRunTimeData.h"
#include "core/ServiceSlot.h"
#include "core/SoundManager.h"
#include "heli/HeliMainEngine.h"
#include "level/GameManager.h"
#include "level/LevelHud.h"
#include "level/Mission.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {

class GameObjectiveWorld final : public ObjectiveWorld {
 public:
  void CompleteLevel() override {
    if (GameManager* gm = Gm()) gm->LevelCompleteSequence();
  }
  void SetWantedSpot(bool inside) override {
    if (GameManager* gm = Gm()) gm->wantedSpot = inside;
  }
  // True for a completed level alone; a failed one leaves this false while LevelEnded is true.
  bool LevelCompleted() const override {
    GameManager* gm = Gm();
    return gm && gm->GetOutcome() == GameManager::Outcome::Completed;
  }
  bool LevelEnded() const override {
    GameManager* gm = Gm();
    return gm && gm->LevelEnded();
  }
  Node* PlayerHeli() const override {
    GameManager* gm = Gm();
    return gm ? gm->playerHeli.Get() : nullptr;
  }
  void CollectStar(int stars) override {
    if (GameManager* gm = Gm())
      if (Mission* mission = gm->TheMission()) mission->CollectStar(stars);
  }
  // Adds to the running totals instead of setting them, so bonuses of 50 and 30 coins credit 80;
  // no GameManager is needed for it.
  void AddRunBonus(int coins, float experience) override {
    if (PlayerRunTimeData* totals = PlayerRunTimeData::instance.Get()) {
      totals->coinGaned += coins;
      totals->expGained += experience;
    }
  }
  int SelectedChapter() const override {
    GameManager* gm = Gm();
    return gm ? gm->selectedChapter : 0;
  }
  int SelectedLevel() const override {
    GameManager* gm = Gm();
    return gm ? gm->selectedLevel : 0;
  }

  // Maps by name, since the two enums are separate types and their numeric order need not match.
  // There is no default case, so a new HudScreen value is ignored until it gets a line here.
  void SetHudShown(HudScreen screen, bool shown) override {
    LevelHud* hud = Hud();
    if (!hud) return;
    switch (screen) {
      case HudScreen::GamePlay: hud->SetScreenShown(LevelHud::Screen::GamePlay, shown); break;
      case HudScreen::Tutorial: hud->SetScreenShown(LevelHud::Screen::Tutorial, shown); break;
      case HudScreen::FireFight: hud->SetScreenShown(LevelHud::Screen::FireFight, shown); break;
      case HudScreen::Progress: hud->SetScreenShown(LevelHud::Screen::Progress, shown); break;
    }
  }
  void SetProgressFilling(bool filling) override {
    if (LevelHud* hud = Hud()) hud->SetProgressFilling(filling);
  }
  void GoHome() override {
    if (LevelHud* hud = Hud()) hud->GoHome();
  }
  void AddPickUp() override {
    if (LevelHud* hud = Hud()) hud->AddPickUp();
  }

  void PlaySound(std::string_view name) override {
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->Play(std::string(name));
  }

  // The HeliMainEngine must sit on this very node: passing a child of the helicopter gives null.
  Node* HeliOf(Node& node) const override { return node.Get<HeliMainEngine>() ? &node : nullptr; }
  Node* WaterOf(Node& heli) const override {
    HeliMainEngine* engine = heli.Get<HeliMainEngine>();
    return engine ? engine->water.Get() : nullptr;
  }
  Node* HookOf(Node& heli) const override {
    HeliMainEngine* engine = heli.Get<HeliMainEngine>();
    return engine ? engine->attachmentPoint.Get() : nullptr;
  }

  void PlayEffect(Node& effect, bool play) override {
    ParticleSystem* particles = effect.Get<ParticleSystem>();
    if (!particles) return;
    if (play) {
      particles->Play();
    } else {
      particles->Stop();
    }
  }
  void FireAnimatorTrigger(Node& animated, std::string_view trigger) override {
    if (Animator* animator = animated.GetInChildren<Animator>(true)) animator->SetTrigger(std::string(trigger));
  }

 private:
  static GameManager* Gm() { return GameManager::instance.Get(); }
  // Whichever HUD the level registered: the real one in the game, a test double in some test levels.
  static LevelHud* Hud() { return ServiceSlot<LevelHud>::Get(); }
};

}  // namespace

// The unused parameter keeps the signature equal to ObjectiveLinks::Factory, which stores this
// function as a plain pointer.
std::unique_ptr<ObjectiveWorld> MakeGameObjectiveWorld(Engine& /*engine*/) {
  return std::make_unique<GameObjectiveWorld>();
}

}  // namespace sky
