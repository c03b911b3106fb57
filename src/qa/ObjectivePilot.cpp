#include "qa/ObjectivePilot.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "level/GameManager.h"
#include "level/Mission.h"
#include "objectives/CheckPoints.h"
#include "objectives/Civillian.h"
#include "platform/anim/TimelineDirector.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiSystem.h"

namespace sky {
namespace {

// Height over a civilian at which the helicopter waits inside the civilian's tall volume.
constexpr float kRescueHeight = 18.0f;
// Metres over the start the take-off climbs before the flight to the first goal.
constexpr float kLiftOff = 12.0f;
// A goal that moved this far since its commands were queued is flown to afresh (moving zones).
constexpr float kRetarget = 3.0f;
// A goal faster than this (m/s) is chased rather than flown to.
constexpr float kMoving = 1.0f;
// Chasing: seconds ahead of the area it aims, and the speed added per metre the area is ahead.
constexpr float kLeadSeconds = 2.5f;
constexpr float kCloseGain = 0.3f;
// The fastest a chase flies, a little under the crash speed.
constexpr float kChaseTop = 19.0f;

Vec3 VolumeCentre(Node& node) {
  const Mat4 m = node.GetTransform().LocalToWorld();
  const auto* box = node.Get<BoxCollider>();
  return Vec3(m * Vec4(box ? box->center : Vec3(0.0f), 1.0f));
}

bool Open(Node& node) {
  if (!node.ActiveInHierarchy()) return false;
  const auto* box = node.Get<BoxCollider>();
  return box && box->IsActiveAndEnabled();
}

// Whether `at` lies inside the node's box volume.
bool Inside(Node& node, Vec3 at) {
  const auto* box = node.Get<BoxCollider>();
  if (!box) return false;
  const Vec3 local = Vec3(glm::inverse(node.GetTransform().LocalToWorld()) * Vec4(at, 1.0f)) - box->center;
  return std::abs(local.x) <= box->size.x * 0.5f && std::abs(local.y) <= box->size.y * 0.5f &&
         std::abs(local.z) <= box->size.z * 0.5f;
}

// Order of the kinds when several are open at once: everything on the way before the level's end.
int Rank(CheckPointType t) {
  switch (t) {
    case CheckPointType::Final:
    case CheckPointType::FinalLanded: return 2;
    case CheckPointType::FillAeria:
    case CheckPointType::theChase: return 1;
    default: return 0;
  }
}

}  // namespace

double ObjectivePilot::SinceProgress() const {
  const double now = engine_.GetTime().GameTime();
  return lastProgress_ < 0 ? 0.0 : now - lastProgress_;
}

void ObjectivePilot::Reach(const std::string& what) {
  ++reached_;
  lastProgress_ = engine_.GetTime().GameTime();
  say_(what);
}

void ObjectivePilot::LevelCompleted() {
  if (goal_.Get() || action_ != Action::None) Reach("reached " + goalText_);
  goal_ = {};
  action_ = Action::None;
}

void ObjectivePilot::TapHud(const char* path) {
  for (Scene* s : engine_.Scenes())
    if (Node* n = s->Find(path); n && n->ActiveInHierarchy()) {
      engine_.System<UiSystem>().Tap(*n);
      return;
    }
}

ObjectivePilot::Target ObjectivePilot::NextGoal(Node& mission, Vec3 at) {
  Target best;
  float bestScore = std::numeric_limits<float>::max();
  auto consider = [&](Target g, int rank) {
    const float d = glm::length(Vec2(g.point.x - at.x, g.point.z - at.z));
    const float score = static_cast<float>(rank) * 1e6f + d;
    if (score < bestScore) {
      bestScore = score;
      best = std::move(g);
    }
  };
  // Civilians waiting for the line come first: a rescue's pad opens only when they are aboard.
  for (Civillian* c : mission.GetAllInChildren<Civillian>(false)) {
    Node& n = c->GetNode();
    if (rescued_.count(&n) || !n.ActiveInHierarchy()) continue;
    const Vec3 p = n.GetTransform().Position();
    consider({&n, Action::Rescue, p + Vec3(0, kRescueHeight, 0), fmt::format("civilian {}", n.Name())}, -1);
  }
  for (CheckPoints* cp : mission.GetAllInChildren<CheckPoints>(false)) {
    Node& n = cp->GetNode();
    const CheckPointType kind = cp->setCheckPoint;
    if (kind == CheckPointType::SpecialMission || !Open(n) || passed_.count(&n))
      continue;  // the way home ends the level unplayed
    Action a = Action::Pass;
    if (kind == CheckPointType::FinalLanded) a = Action::Land;
    if (kind == CheckPointType::FillAeria || kind == CheckPointType::theChase) a = Action::Hold;
    const std::string text = fmt::format("{} ({})", n.Name(), kCheckPointTypeNames[static_cast<std::size_t>(kind)]);
    consider({&n, a, VolumeCentre(n), text}, Rank(kind));
  }
  return best;
}

void ObjectivePilot::Issue(Autopilot& pilot, const Target& g) {
  pilot.Clear();
  if (g.node != goal_.Get()) {
    EndChase(pilot);
    goalLastTime_ = -1.0;
  }
  if (!tookOff_) {
    // Just clear of the ground: the flight to the goal climbs on the way.
    pilot.TakeOff(pilot.GetNode().GetTransform().Position().y + kLiftOff);
    tookOff_ = true;
  }
  switch (g.action) {
    case Action::Pass:
      pilot.FlyThrough(g.point);
      pilot.FlyTo(g.point, g.point.y);  // when the pass missed the volume, stop inside it
      break;
    case Action::Land:
      // Over the pad first, clear of what stands around it, then straight down.
      pilot.FlyTo(g.point, std::max(g.point.y + 15.0f, pilot.HoldHeight()));
      pilot.Land(g.point);
      break;
    case Action::Hold:
    case Action::Rescue: pilot.HoverOver(g.point, g.point.y, 1e6f); break;
    case Action::None: break;
  }
  const Vec3 from = pilot.GetNode().GetTransform().Position();
  Log::Info("objective pilot: {} at ({:.0f}, {:.0f}, {:.0f}) from ({:.0f}, {:.0f}, {:.0f})", g.text, g.point.x,
            g.point.y, g.point.z, from.x, from.y, from.z);
  goal_ = Ref<Node>(g.node);
  action_ = g.action;
  issuedAt_ = g.point;
  goalText_ = g.text;
  sprayed_ = false;
}

void ObjectivePilot::TrackGoal(Vec3 point) {
  const double now = engine_.GetTime().GameTime();
  const double dt = now - goalLastTime_;
  if (goalLastTime_ >= 0 && dt > 1e-4) {
    const Vec3 v = (point - goalLast_) / static_cast<float>(dt);
    goalVelocity_ += (v - goalVelocity_) * 0.2f;  // smoothed over a few frames
  } else if (goalLastTime_ < 0) {
    goalVelocity_ = Vec3(0.0f);
  }
  goalLast_ = point;
  goalLastTime_ = now;
}

void ObjectivePilot::EndChase(Autopilot& pilot) {
  if (cruise_ > 0) pilot.cruiseSpeed = cruise_;
  cruise_ = -1.0f;
}

void ObjectivePilot::Chase(Autopilot& pilot, Vec3 at) {
  const Vec3 v(goalVelocity_.x, 0.0f, goalVelocity_.z);
  const float speed = glm::length(v);
  const Vec3 dir = v / std::max(speed, 1e-3f);
  if (cruise_ < 0) cruise_ = pilot.cruiseSpeed;
  // Ahead of the area along its track, so the turn starts before the area turns away; the speed the area
  // makes, more while it is ahead, less once the helicopter has caught up with its middle.
  const Vec3 aim = goalLast_ + v * kLeadSeconds;
  const float ahead = glm::dot(Vec3(goalLast_.x - at.x, 0.0f, goalLast_.z - at.z), dir);
  const float top = std::min(kChaseTop, std::max(cruise_, speed + 6.0f));
  pilot.cruiseSpeed = std::clamp(speed + kCloseGain * ahead, 1.0f, top);
  if (pilot.Idle() || glm::length(aim - chaseAim_) > kRetarget) {
    pilot.Clear();
    pilot.FlyThrough(aim);
    chaseAim_ = aim;
  }
}

bool ObjectivePilot::OutOfReach(Autopilot& pilot, Node& area, Vec3 at) const {
  const auto* cp = area.Get<CheckPoints>();
  const auto* box = area.Get<BoxCollider>();
  if (!cp || !box || cp->setCheckPoint != CheckPointType::FillAeria || Inside(area, at)) return false;
  const Vec3 centre = VolumeCentre(area);
  if (glm::length(Vec2(centre.x - at.x, centre.z - at.z)) > box->size.x) return false;  // not there yet
  const float top = centre.y + box->size.y * 0.5f * area.GetTransform().LossyScale().y;
  // The autopilot keeps its clearance over the ground: an area whose top is below that cannot be flown in.
  const Vec3 from(centre.x, std::max(top, at.y) + 50.0f, centre.z);
  const auto ground = PhysicsSystem::Of(engine_).Raycast(area.GetScene(), from, Vec3(0, -1, 0), 400.0f, kAllLayers,
                                                         false, pilot.GetNode().Get<RigidBody>());
  return ground && top < ground->point.y + pilot.minClearance - 0.5f;
}

void ObjectivePilot::Step() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || gm->LevelEnded()) return;
  HeliMainEngine* heli = gm->PlayerEngine();
  Mission* mission = gm->TheMission();
  if (!heli || !mission) return;
  // The opening cutscene is watched; the mission puts the helicopter back at its start when it ends.
  if (TimelineDirector* intro = mission->_director.Get();
      intro && intro->GetNode().ActiveInHierarchy() && intro->State() == TimelineState::Playing)
    return;
  if (lastProgress_ < 0) lastProgress_ = engine_.GetTime().GameTime();
  Autopilot* pilot = heli->GetNode().Get<Autopilot>();
  if (!pilot) pilot = heli->GetNode().Add<Autopilot>();
  const Vec3 at = heli->GetTransform().Position();

  // What the last goal came to.
  if (Node* g = goal_.Get()) {
    if (action_ == Action::Rescue) {
      // Aboard once the line has pulled the person up (the civilian removes itself then).
      if (!g->ActiveInHierarchy() || g->IsDestroyed()) {
        rescued_.insert(g);
        Reach("aboard: " + goalText_);
        goal_ = {};
        action_ = Action::None;
      }
    } else if (!Open(*g) || (action_ == Action::Pass && Inside(*g, at))) {
      if (Open(*g)) passed_.insert(g);  // a kind that stays open counts once
      Reach("reached " + goalText_);
      goal_ = {};
      action_ = Action::None;
    } else if (action_ == Action::Hold && OutOfReach(*pilot, *g, at)) {
      passed_.insert(g);  // its fire is out and sunk with it: on to the next
      Reach("put out " + goalText_);
      goal_ = {};
      action_ = Action::None;
    } else if (action_ == Action::Hold && !sprayed_ && Inside(*g, at)) {
      TapHud("HUD/GamePlay/Spray");  // the water or the chase runs while inside; the button answers its hint
      sprayed_ = true;
    }
  } else if (action_ == Action::Rescue) {
    action_ = Action::None;
    Reach("aboard: " + goalText_);
  }

  const Target next = NextGoal(mission->GetNode(), at);
  if (!next.node) return;
  const bool same = next.node == goal_.Get();
  if (same && action_ == Action::Hold) {
    TrackGoal(next.point);
    if (glm::length(goalVelocity_) > kMoving &&
        next.node->Get<CheckPoints>()->setCheckPoint == CheckPointType::theChase)
      return Chase(*pilot, at);
    EndChase(*pilot);
  }
  if (!same || pilot->Idle() || glm::length(next.point - issuedAt_) > kRetarget) Issue(*pilot, next);
}

}  // namespace sky
