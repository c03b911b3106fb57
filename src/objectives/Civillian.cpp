#include "objectives/Civillian.h"

#include "objectives/ObjectiveWorld.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"
#include "platform/time/Tweens.h"

namespace sky {
namespace {

// How far under the line's end a lifted person's origin (their feet) hangs: they are winched hanging below the
// hook, their head just under its bend, not standing on it. The hook is lowered to that height over them, so
// hooking on moves them no more than before.
constexpr float kHangBelowHook = 2.9f;

}  // namespace

void Civillian::OnWake() {
  GetEngine().System<ObjectiveLinks>();  // not inside the trigger hook: see CheckPoints::OnWake
}

void Civillian::OnFirstActivated() {
  if (!anim.Get()) anim = person;
}

void Civillian::OnEnterVolume(Collider& other) {
  if (!other.GetNode().CompareTag("Player") || entered_) return;
  entered_ = true;
  if (auto* box = GetNode().Get<BoxCollider>()) box->SetEnabled(false);
  GetEngine().System<ObjectiveLinks>().World().AddPickUp();
  StartSequence(TriggerStayTimer());
}

void Civillian::OnLeaveVolume(Collider& other) {
  if (other.GetNode().CompareTag("Player")) isTriggerActivated = false;
}

void Civillian::OnFrame() {
  if (!isTriggerActivated) return;
  isTriggerActivated = false;
  if (pulled_) return;
  pulled_ = true;
  StartSequence(PullLine());
}

Vec3 Civillian::HangUnderHook() { return {0.0f, -kHangBelowHook, 0.0f}; }

Sequence Civillian::TriggerStayTimer() {
  co_await Seconds(5.0);
  isTriggerActivated = true;
  Log::Info("TriggerStay for 5 seconds.");
}

Sequence Civillian::PullLine() {
  ObjectiveWorld& world = GetEngine().System<ObjectiveLinks>().World();
  Node* heli = world.PlayerHeli();
  Node* hookNode = heli ? world.HookOf(*heli) : nullptr;
  Node* lifted = person.Get();
  if (!hookNode || !lifted) {
    Log::Warn("{}: no helicopter hook or no person to lift; the civilian is removed unlifted", GetNode().Path());
    Destroy(GetNode());
    co_return;
  }
  const Ref<Node> hook(hookNode);
  const Ref<Node> personRef(lifted);

  if (Node* hidden = GetNode().Child(1)) hidden->SetActive(false);
  Tweens::Move(*hookNode, lifted->GetTransform().Position() + Vec3(0.0f, kHangBelowHook, 0.0f), 2.0f);
  co_await Seconds(1.0);

  if (Node* a = anim.Get()) world.FireAnimatorTrigger(*a, "hang");
  if (Node* p = personRef.Get(); p && hook.Get()) {
    p->SetParent(hook.Get(), true);
    Tweens::MoveLocal(*p, HangUnderHook(), 1.0f);
  }
  co_await Seconds(1.0);

  if (Node* h = hook.Get()) Tweens::MoveLocal(*h, {0.0f, 0.0f, 0.0f}, 5.0f);
  if (Node* p = personRef.Get())
    if (auto* box = p->Get<BoxCollider>()) box->SetEnabled(false);
  co_await Seconds(4.0);

  if (Node* p = personRef.Get()) p->SetActive(false);
  Destroy(GetNode());
}

}  // namespace sky
