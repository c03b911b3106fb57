/*
 * Turns the player's entry into and exit from the volume into calls on ObjectiveWorld, effects and
 * timed camera shots. Entry hides the marker, shows the tutorial if there is one, runs the action
 * of the kind and then switches on the next checkpoint; exit takes back the lasting states, such
 * as progress filling. Stars follow a second path: a preference read at first activation hides
 * those already collected, and StarLedger takes new ones. The camera shots share the engine's time
 * scale, which they change through SetShotTimeScale.
 */
#include "objectives/CheckPoints.h"

#include "level/Mission.h"
#include "objectives/ObjectiveWorld.h"
#include "objectives/StarFlags.h"
#include "objectives/StarLedger.h"
#include "platform/cameras/CameraRegistry.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"
#include "platform/time/Tweens.h"

namespace sky {
namespace {

constexpr const char* kPlayerTag = "Player";
constexpr float kPhysicsStepAtScale1 = 0.02f;

void Show(const Ref<Node>& node, bool shown) {
  if (Node* n = node.Get()) n->SetActive(shown);
}

}  // namespace

// Built from the node's name, chapter and level, so two stars with one name in the same level
// would share a flag, and collecting one would hide both.
std::string CheckPoints::StarKey() const {
  ObjectiveWorld& world = GetEngine().System<ObjectiveLinks>().World();
  return StarFlagKey(GetNode().Name(), world.SelectedChapter(), world.SelectedLevel());
}

void CheckPoints::OnWake() {
  // Engine systems are made here rather than on first use: first use would be inside a trigger hook, and a
  // system made while the engine walks its systems list would move that list under it.
  Engine& engine = GetEngine();
  engine.System<ObjectiveLinks>();
  engine.System<StarLedger>();
  engine.System<CameraRegistry>();
}

void CheckPoints::OnFirstActivated() {
  if (setCheckPoint != CheckPointType::Star) return;
  // Runs before the flag is read, so a star that is about to be hidden still takes part in the
  // name check.
  CheckStarNamesOfLevel();
  if (GetEngine().GetPrefs().GetInt(StarKey(), 0) == 1) GetNode().SetActive(false);
}

void CheckPoints::CheckStarNamesOfLevel() const {
  // The level is the mission this star belongs to; its first star speaks for all of them.
  Node* level = &GetNode();
  while (level && !level->Get<Mission>()) level = level->Parent();
  if (!level) return;
  std::vector<std::string> names;
  const CheckPoints* first = nullptr;
  for (CheckPoints* cp : level->GetAllInChildren<CheckPoints>(true)) {
    if (cp->setCheckPoint != CheckPointType::Star) continue;
    if (!first) first = cp;
    names.push_back(cp->GetNode().Name());
  }
  // Each star that is activated gets this far, but only the first one found goes on to log, so a
  // clash isn't reported once per star.
  if (first != this) return;
  for (const std::string& problem : CheckStarNames(names)) Log::Error("{}: {}", level->Path(), problem);
}

void CheckPoints::OnEnterVolume(Collider& other) {
  if (!other.GetNode().CompareTag(kPlayerTag)) return;
  ObjectiveWorld& world = GetEngine().System<ObjectiveLinks>().World();
  Show(HUD, false);
  if (hasTutorial) {
    world.SetHudShown(HudScreen::Tutorial, true);
    Show(theTutorial, true);
  }
  EnterByKind(other.GetNode(), world);
  // Applies to each kind, even CrashSite, whose own case does nothing: a marker can still pass the
  // chain on.
  if (Node* next = nextCheckPoint.Get()) {
    Show(HUD, false);
    next->SetActive(true);
  }
}

// Kinds that must fire once close their volume here. FinalLanded, FillAeria and theChase leave it
// open because OnLeaveVolume has to undo what entry began, and the player may come back.
void CheckPoints::EnterByKind(Node& heliCollider, ObjectiveWorld& world) {
  switch (setCheckPoint) {
    case CheckPointType::Flag:
      CloseVolume();
      if (Node* b = ringB.Get()) world.PlayEffect(*b, true);
      if (Node* a = ringA.Get()) world.PlayEffect(*a, false);
      world.PlaySound("checkpoint");
      break;
    case CheckPointType::Final:
      world.CompleteLevel();
      CloseVolume();
      break;
    case CheckPointType::FinalLanded:
      world.SetWantedSpot(true);
      break;
    case CheckPointType::HotAirBalloon:
      StartSequence(CelebrationSequence());
      world.AddRunBonus(kBalloonCash, kBalloonExperience);
      CloseVolume();
      break;
    case CheckPointType::Star: {
      world.CollectStar(1);
      // Hides only the first child; the checkpoint's own node stays active.
      if (Node* first = GetNode().Child(0)) first->SetActive(false);
      // Remembered now, stored when the level completes: a star picked up in a failed run comes back.
      GetEngine().System<StarLedger>().Collect(StarKey());
      CloseVolume();
      world.PlaySound("star");
      break;
    }
    case CheckPointType::CrashSite:
      break;
    case CheckPointType::AirRace:
      world.PlaySound("checkpoint");
      if (Node* b = ringB.Get()) world.PlayEffect(*b, true);
      if (Node* a = ringA.Get()) world.PlayEffect(*a, false);
      Show(race, true);
      StartSequence(RaceStart());
      CloseVolume();
      break;
    case CheckPointType::FireAeria:
      world.SetHudShown(HudScreen::FireFight, true);
      CloseVolume();
      break;
    case CheckPointType::Action:
      StartSequence(ActionSequence());
      CloseVolume();
      break;
    case CheckPointType::FillAeria: {
      // A helicopter whose touching collider sits on a child has no engine there: use the level's.
      Node* heli = world.HeliOf(heliCollider);
      if (!heli) heli = world.PlayerHeli();
      if (heli)
        if (Node* water = world.WaterOf(*heli)) water->SetActive(true);
      world.SetHudShown(HudScreen::Progress, true);
      world.SetProgressFilling(true);
      FireOut();
      break;
    }
    case CheckPointType::SpecialMission:
      // The way home is taken once; a second entry while the menu loads would queue a second load.
      if (specialMissionDone_) break;
      specialMissionDone_ = true;
      world.GoHome();
      break;
    case CheckPointType::theChase:
      world.SetHudShown(HudScreen::Progress, true);
      world.SetProgressFilling(true);
      break;
  }
}

// Only kinds whose effect lasts while the player is inside have a case here. For the progress
// kinds the filling stops, but the Progress screen stays shown.
void CheckPoints::OnLeaveVolume(Collider& other) {
  if (!other.GetNode().CompareTag(kPlayerTag)) return;
  ObjectiveWorld& world = GetEngine().System<ObjectiveLinks>().World();
  switch (setCheckPoint) {
    case CheckPointType::FinalLanded:
      world.SetWantedSpot(false);
      break;
    case CheckPointType::FillAeria: {
      Node* heli = world.HeliOf(other.GetNode());
      if (!heli) heli = world.PlayerHeli();
      if (heli)
        if (Node* water = world.WaterOf(*heli)) water->SetActive(false);
      world.SetProgressFilling(false);
      break;
    }
    case CheckPointType::theChase:
      world.SetProgressFilling(false);
      break;
    default:
      break;
  }
}

void CheckPoints::CloseVolume() {
  if (auto* box = GetNode().Get<BoxCollider>()) box->SetEnabled(false);
}

// The check also covers the way back to normal speed: a shot that resumes after the level has
// ended leaves the time scale alone.
void CheckPoints::SetShotTimeScale(float scale) {
  if (GetEngine().System<ObjectiveLinks>().World().LevelEnded()) return;
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(scale);
  // The physics step shrinks with the time scale, so slow motion stays smooth: at 0.3 it is 0.006
  // s of game time, still 50 steps per real second.
  time.SetFixedDeltaTime(kPhysicsStepAtScale1 * scale);
}

Sequence CheckPoints::RaceStart() {
  ObjectiveWorld& world = GetEngine().System<ObjectiveLinks>().World();
  world.SetHudShown(HudScreen::GamePlay, false);
  if (Node* heli = world.PlayerHeli()) {
    if (Node* next = nextCheckPoint.Get()) {
      Tweens::LookAt(*heli, next->GetTransform().Position(), 2.0f);
    } else {
      Log::Warn("{}: a race gate has no next checkpoint to turn the helicopter towards", GetNode().Path());
    }
  }
  if (VirtualCamera* cam = racerCam.Get()) cam->GetNode().SetActive(true);
  SetShotTimeScale(0.5f);
  if (Node* heli = world.PlayerHeli()) {
    // The target keeps the yaw read here and levels pitch and roll.
    const float yaw = heli->GetTransform().LocalEulerAngles().y;
    Tweens::Rotate(*heli, {0.0f, yaw, 0.0f}, 1.0f);
  }
  // Waits count game time: at half speed these 2 s last 4 s on the player's clock.
  co_await Seconds(2.0);
  SetShotTimeScale(1.0f);
  if (VirtualCamera* cam = racerCam.Get()) cam->GetNode().SetActive(false);
  co_await Seconds(3.0);
  GetEngine().System<ObjectiveLinks>().World().SetHudShown(HudScreen::GamePlay, true);
}

// References are looked up again after each wait, since a node may have gone while the sequence
// was suspended. The slow part is 2 s of game time at 0.3, about 6.7 s of real time.
Sequence CheckPoints::CelebrationSequence() {
  Show(celebrationSequence, true);
  if (VirtualCamera* cam = celebrationCam.Get()) cam->GetNode().SetActive(true);
  SetShotTimeScale(0.3f);
  if (VirtualCamera* cam = celebrationCam.Get()) cam->SetLookAt(GetEngine().System<ObjectiveLinks>().World().PlayerHeli());
  co_await Seconds(2.0);
  if (VirtualCamera* cam = celebrationCam.Get()) cam->GetNode().SetActive(false);
  SetShotTimeScale(1.0f);
  co_await Seconds(2.0);
  if (Node* balloon = theBalloon.Get()) Destroy(*balloon, 1.0f);
}

// Borrows `celebrationCam` for its shot; 0.8 s at half speed lasts 1.6 s of real time.
Sequence CheckPoints::ActionSequence() {
  if (VirtualCamera* cam = celebrationCam.Get()) cam->GetNode().SetActive(true);
  SetShotTimeScale(0.5f);
  co_await Seconds(0.8);
  if (VirtualCamera* cam = celebrationCam.Get()) cam->GetNode().SetActive(false);
  SetShotTimeScale(1.0f);
}

void CheckPoints::FireOut() {
  Node* f = fire.Get();
  if (!f) return;
  // Stops the earlier sink before the current height is read. Entering again at -10 sinks the
  // remaining 10 over a fresh 20 s.
  fireTween_.Kill();
  const float from = f->GetTransform().LocalPosition().y;
  Ref<Node> target(f);
  // The callback holds a Ref instead of the raw pointer, so a fire destroyed during the sink is
  // skipped. It rereads the position at each step and changes only y, keeping x and z as others
  // set them.
  fireTween_ = Tweens::Float(*f, from, -20.0f, 20.0f, [target](float y) {
    if (Node* n = target.Get()) {
      Vec3 p = n->GetTransform().LocalPosition();
      p.y = y;
      n->GetTransform().SetLocalPosition(p);
    }
  });
}

}  // namespace sky
