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
  Tweens::Move(*hookNode, lifted->GetTransform().Position(), 2.0f);
  co_await Seconds(1.0);

  if (Node* a = anim.Get()) world.FireAnimatorTrigger(*a, "hang");
  if (Node* p = personRef.Get(); p && hook.Get()) {
    p->SetParent(hook.Get(), true);
    Tweens::MoveLocal(*p, {0.0f, 0.0f, 0.0f}, 1.0f);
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
