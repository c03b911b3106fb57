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
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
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

void ObjectivePilot::Issue(Autopilot& pilot, const Target& g) {
  pilot.Clear();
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
    if (action_ == Action::Rescue) {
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
  if (!same || pilot->Idle() || glm::length(next.point - issuedAt_) > kRetarget) Issue(*pilot, next);
}

}  // namespace sky
