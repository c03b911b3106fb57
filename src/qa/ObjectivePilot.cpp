#include "qa/ObjectivePilot.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "level/GameManager.h"
#include "level/Mission.h"
#include "objectives/CargoAttachment.h"
#include "objectives/CargoTarget.h"
#include "objectives/CheckPoints.h"
#include "objectives/Civillian.h"
#include "objectives/SlingLoad.h"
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
// The deceleration the autopilot's approach to a point plans with (m/s^2).
constexpr float kChaseBraking = 1.2f;
// The fastest a chase flies, a little under the crash speed.
constexpr float kChaseTop = 19.0f;
// The sling: a load swings under the helicopter, so it is carried slowly, high enough to clear what stands
// below, and let go only once it hangs still, low over the middle of its target.
constexpr const char* kCargoButton = "HUD/GamePlay/Cargo";
constexpr float kCarrySpeed = 8.0f;        // m/s
constexpr float kCarryClearance = 8.0f;    // metres between the load and the ground on the way
constexpr float kDropHeight = 3.0f;        // metres between the load and the target's floor it is lowered to
constexpr float kLetGoHeight = 4.0f;       // metres over the floor under which a still load is let go
constexpr float kDropTolerance = 2.5f;     // metres the load may hang off the target's middle when let go
constexpr float kStillSwing = 0.8f;        // m/s of the load's swing under which it is let go
constexpr double kCargoTapEvery = 1.5;     // seconds between presses of the cargo button

float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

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

// A checkpoint that stays open (a crash site, say) was entered once the next one of its chain is switched on: its
// trigger fires on the first touch of the helicopter's colliders, before the helicopter's middle is inside.
bool ChainMovedOn(Node& node) {
  const auto* cp = node.Get<CheckPoints>();
  const Node* next = cp ? cp->nextCheckPoint.Get() : nullptr;
  return next && next->ActiveSelf();
}

// The mission's opening cutscene is still playing (the briefing comes again when it ends, and the mission puts
// the helicopter back at its start then).
bool CutscenePlaying(Mission& mission) {
  const TimelineDirector* director = mission._director.Get();
  return director && director->GetNode().ActiveInHierarchy() && director->State() == TimelineState::Playing;
}

// Order of the kinds when several are open at once: everything on the way before the level's end.
int Rank(CheckPointType t) {
  switch (t) {
    case CheckPointType::Final:
    case CheckPointType::FinalLanded:
      return 2;
    case CheckPointType::FillAeria:
    case CheckPointType::theChase:
      return 1;
    default:
      return 0;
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
  std::function<void(Target, int)> consider = [&](Target g, int rank) {
    const float d = glm::length(Vec2(g.point.x - at.x, g.point.z - at.z));
    const float score = static_cast<float>(rank) * 1e6f + d;
    if (score < bestScore) {
      bestScore = score;
      best = std::move(g);
    }
  };
  GameManager* gm = GameManager::instance.Get();
  HeliMainEngine* heli = gm ? gm->PlayerEngine() : nullptr;
  CargoAttachment* sling = heli ? heli->GetNode().GetInChildren<CargoAttachment>(true) : nullptr;
  if (SlingGoals(mission, sling, consider)) return best;  // a load on the sling goes to its target first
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
    if (kind == CheckPointType::SpecialMission || !Open(n) || passed_.count(&n)) continue;  // the way home ends the level unplayed
    Action a = Action::Pass;
    if (kind == CheckPointType::FinalLanded) a = Action::Land;
    if (kind == CheckPointType::FillAeria || kind == CheckPointType::theChase) a = Action::Hold;
    const std::string text =
        fmt::format("{} ({})", n.Name(), kCheckPointTypeNames[static_cast<std::size_t>(kind)]);
    consider({&n, a, VolumeCentre(n), text}, Rank(kind));
  }
  return best;
}

bool ObjectivePilot::SlingGoals(Node& mission, CargoAttachment* sling,
                                const std::function<void(Target, int)>& consider) {
  if (!sling) return false;
  const std::vector<CargoTarget*> targets = mission.GetAllInChildren<CargoTarget>(false);
  auto openTargetOf = [&](const Node& load) -> CargoTarget* {
    for (CargoTarget* t : targets)
      if (t->load.Get() == &load && !t->Delivered() && Open(t->GetNode())) return t;
    return nullptr;
  };
  if (Node* held = sling->cargo.Get(); held && sling->IsCargoAttached()) {
    if (CargoTarget* t = openTargetOf(*held)) {
      consider({&t->GetNode(), Action::Carry, t->DropPoint(),
                fmt::format("{} (drop {})", t->GetNode().Name(), held->Name())}, -2);
      return true;
    }
  }
  for (SlingLoad* load : mission.GetAllInChildren<SlingLoad>(false)) {
    Node& n = load->GetNode();
    if (load->Delivered() || load->Hooked()) continue;
    CargoTarget* t = openTargetOf(n);
    if (!t) continue;  // nowhere to take it (yet)
    if (t->Contains(n.GetTransform().Position())) {
      // Let go over its target: stay there until it has come to rest and counts.
      consider({&t->GetNode(), Action::Carry, t->DropPoint(),
                fmt::format("{} (drop {})", t->GetNode().Name(), n.Name())}, -2);
      return true;
    }
    consider({&n, Action::Hook, n.GetTransform().Position(), fmt::format("{} (sling load)", n.Name())}, 0);
  }
  return false;
}

void ObjectivePilot::IssueSling(Autopilot& pilot, const Target& g, HeliMainEngine& heli) {
  CargoAttachment* sling = heli.GetNode().GetInChildren<CargoAttachment>(true);
  const Node* point = sling ? sling->attachmentPoint.Get() : nullptr;
  const Vec3 at = heli.GetTransform().Position();
  const float pointDrop = point ? at.y - point->GetTransform().Position().y : 0.0f;  // sling point under the origin
  if (g.action == Action::Hook) {
    const SlingLoad* load = g.node->Get<SlingLoad>();
    // Low over the load, the sling point halfway into the hook's reach; the approach stays high.
    const float low = load->HookPoint().y + 0.5f * load->reach + pointDrop;
    pilot.FlyTo(g.point, std::max(pilot.HoldHeight(), g.point.y + 20.0f));
    pilot.minClearance = std::max(1.0f, low - g.point.y - 1.0f);
    pilot.HoverOver(g.point, low, 1e6f);
    return;
  }
  // Carry: the load hangs at the spring's rest under the sling point (its weight over the spring's stiffness).
  const Node* held = sling ? sling->cargo.Get() : nullptr;
  const RigidBody* body = held ? held->Get<RigidBody>() : nullptr;
  const float sag = body ? body->mass * 9.81f / CargoAttachment::kSpring : 0.0f;
  hang_ = pointDrop + CargoAttachment::kLoadAnchorHeight + sag;
  pilot.cruiseSpeed = std::min(cruise_, kCarrySpeed);
  pilot.minClearance = hang_ + kCarryClearance;
  pilot.FlyTo(g.point, std::max(pilot.HoldHeight(), g.point.y + hang_ + kCarryClearance));
  pilot.HoverOver(g.point, g.point.y + hang_ + kDropHeight, 1e6f);
}

void ObjectivePilot::StepSling(Autopilot& pilot, HeliMainEngine& heli, CargoAttachment& sling) {
  Node* g = goal_.Get();
  const double now = engine_.GetTime().GameTime();
  const bool mayTap = now - lastCargoTap_ > kCargoTapEvery;
  const Node* point = sling.attachmentPoint.Get();
  const Vec3 at = heli.GetTransform().Position();
  if (action_ == Action::Hook) {
    const SlingLoad* load = g->Get<SlingLoad>();
    if (!load) return;
    const Vec3 v = heli.Body()->Velocity();
    const bool steady = glm::length(Vec2(v.x, v.z)) < 1.0f && std::abs(v.y) < 1.0f;
    if (!load->Hooked() && point && steady && mayTap && load->InReach(point->GetTransform().Position())) {
      TapHud(kCargoButton);
      lastCargoTap_ = now;
    }
    if (load->Hooked()) {  // the button answers at once
      Reach("hooked " + goalText_);
      goal_ = {};
      action_ = Action::None;
    }
    return;
  }
  const CargoTarget* target = g->Get<CargoTarget>();
  const Node* held = sling.cargo.Get();
  if (!target || !held || !sling.IsCargoAttached()) return;  // let go: the target sees it come to rest
  const Vec3 drop = target->DropPoint();
  // Down to the drop height only over the target; on the way the load keeps clear of the ground.
  pilot.minClearance = Flat(at, drop) < 8.0f ? 1.0f : hang_ + kCarryClearance;
  const Vec3 p = held->GetTransform().Position();
  const RigidBody* body = held->Get<RigidBody>();
  const Vec3 v = body ? body->Velocity() : Vec3(0.0f);
  // The load's pull drags the helicopter below the height it holds, so the load is let go on the way down,
  // a few metres over the floor, rather than pressed into it.
  const bool still = glm::length(Vec2(v.x, v.z)) < kStillSwing && std::abs(v.y) < 2.0f;
  if (mayTap && still && Flat(p, drop) < kDropTolerance && p.y - drop.y < kLetGoHeight) {
    TapHud(kCargoButton);
    lastCargoTap_ = now;
  }
}

void ObjectivePilot::TrackGoal(Vec3 point) {
  const double now = engine_.GetTime().GameTime();
  const double dt = now - goalLastTime_;
  if (goalLastTime_ < 0) {
    goalVelocity_ = Vec3(0.0f);
  } else if (dt > 1e-4) {
    const Vec3 v = (point - goalLast_) / static_cast<float>(dt);
    goalVelocity_ += (v - goalVelocity_) * 0.2f;  // smoothed over a few frames
  }
  goalLast_ = point;
  goalLastTime_ = now;
}

void ObjectivePilot::EndChase(Autopilot& pilot) {
  if (cruise_ > 0) pilot.cruiseSpeed = cruise_;
}

void ObjectivePilot::Chase(Autopilot& pilot) {
  const Vec3 v(goalVelocity_.x, 0.0f, goalVelocity_.z);
  const float speed = glm::length(v);
  if (cruise_ < 0) cruise_ = pilot.cruiseSpeed, clearance_ = pilot.minClearance;
  // The approach slows down as it nears its point (it plans to stop there), so it trails a point moving at
  // the area's speed by speed^2 / (2 x braking): aimed that far ahead of the area, it rides in the area's
  // middle, fast while it is behind, and turns before the area turns away.
  const Vec3 aim = goalLast_ + v * (speed / (2.0f * kChaseBraking));
  pilot.cruiseSpeed = std::min(kChaseTop, std::max(cruise_, speed + 6.0f));
  if (pilot.Idle() || glm::length(aim - chaseAim_) > kRetarget) {
    pilot.Clear();
    pilot.FlyTo(aim, goalLast_.y);
    chaseAim_ = aim;
  }
}

bool ObjectivePilot::OutOfReach(Autopilot& pilot, Node& area, Vec3 at) const {
  const auto* cp = area.Get<CheckPoints>();
  const auto* box = area.Get<BoxCollider>();
  if (!cp || !box || cp->setCheckPoint != CheckPointType::FillAeria || Inside(area, at)) return false;
  const Vec3 centre = VolumeCentre(area);
  if (Flat(centre, at) > box->size.x) return false;  // not there yet
  const float top = centre.y + box->size.y * 0.5f * area.GetTransform().LossyScale().y;
  // The autopilot keeps its clearance over the ground: an area whose top is below that cannot be flown in.
  const Vec3 from(centre.x, std::max(top, at.y) + 50.0f, centre.z);
  const auto ground = PhysicsSystem::Of(engine_).Raycast(area.GetScene(), from, Vec3(0, -1, 0), 400.0f, kAllLayers,
                                                         false, pilot.GetNode().Get<RigidBody>());
  return ground && top < ground->point.y + pilot.minClearance - 0.5f;
}

void ObjectivePilot::Issue(Autopilot& pilot, const Target& g) {
  pilot.Clear();
  if (g.node != goal_.Get()) goalLastTime_ = -1.0;  // a new goal's speed is measured afresh
  // The sling's slow, low settings last only while a load is hooked or carried.
  if (cruise_ < 0) cruise_ = pilot.cruiseSpeed, clearance_ = pilot.minClearance;
  pilot.cruiseSpeed = cruise_;
  pilot.minClearance = clearance_;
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
    case Action::Rescue:
      pilot.HoverOver(g.point, g.point.y, 1e6f);
      break;
    case Action::Hook:
    case Action::Carry:
      if (auto* heli = pilot.GetNode().Get<HeliMainEngine>()) IssueSling(pilot, g, *heli);
      break;
    case Action::None:
      break;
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

void ObjectivePilot::Step() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || gm->LevelEnded()) return;
  HeliMainEngine* heli = gm->PlayerEngine();
  Mission* mission = gm->TheMission();
  if (!heli || !mission) return;
  if (CutscenePlaying(*mission)) return;  // a player watches it, then takes off from the start
  if (lastProgress_ < 0) lastProgress_ = engine_.GetTime().GameTime();
  Autopilot* pilot = heli->GetNode().Get<Autopilot>();
  if (!pilot) pilot = heli->GetNode().Add<Autopilot>();
  const Vec3 at = heli->GetTransform().Position();

  // What the last goal came to.
  if (Node* g = goal_.Get()) {
    CargoAttachment* sling = heli->GetNode().GetInChildren<CargoAttachment>(true);
    if ((action_ == Action::Hook || action_ == Action::Carry) && Open(*g)) {
      if (sling) StepSling(*pilot, *heli, *sling);
    } else if (action_ == Action::Rescue) {
      // Aboard once the line has pulled the person up (the civilian removes itself then).
      if (!g->ActiveInHierarchy() || g->IsDestroyed()) {
        rescued_.insert(g);
        Reach("aboard: " + goalText_);
        goal_ = {};
        action_ = Action::None;
      }
    } else if (!Open(*g) || (action_ == Action::Pass && (Inside(*g, at) || ChainMovedOn(*g)))) {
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
    const CheckPoints* cp = next.node->Get<CheckPoints>();
    if (cp && cp->setCheckPoint == CheckPointType::theChase && glm::length(goalVelocity_) > kMoving)
      return Chase(*pilot);
    EndChase(*pilot);
  }
  if (!same || pilot->Idle() || glm::length(next.point - issuedAt_) > kRetarget) Issue(*pilot, next);
}

}  // namespace sky
