/*
 * Get answers with the controller that linked itself through Set while that component lives, and
 * otherwise with a Reflected adapter over a component found by type name. The found one is kept in
 * a Ref, so later calls skip the scene walk until it is gone; while none is found, each call walks
 * again.
 */
#include "heli/LevelEventsLink.h"

#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

namespace {
constexpr const char* kControllerType = "GameManager";
// Looked up by name at run time: if the controller's field is renamed, CrashExplosion returns null
// with no build error.
constexpr const char* kExplosionField = "crashExplosion";
constexpr const char* kFailOperation = "LevelFailedSequence";
}  // namespace

// The level controller seen through its reflected field and operation.
class LevelEventsLink::Reflected : public ILevelEvents {
 public:
  Ref<Component> controller;

  const Template* CrashExplosion() const override {
    Component* c = controller.Get();
    if (!c) return nullptr;
    const FieldInfo* f = c->Type().fields->FindField(kExplosionField);
    // The cast below holds only for a template reference, so a field of another kind counts as no
    // explosion.
    if (!f || f->type->kind != FieldKind::TemplateRef) return nullptr;
    return static_cast<const Template*>(f->type->getRef(f->In(c->Type().self(c))));
  }
  void LevelFailedSequence() override {
    Component* c = controller.Get();
    if (!c) return;
    if (const OpInfo* op = c->Type().fields->FindOp(kFailOperation)) op->invoke(c->Type().self(c), OpValue{});
  }
};

LevelEventsLink::LevelEventsLink(Engine& engine) : engine_(engine), reflected_(std::make_unique<Reflected>()) {}
// Defined here because the unique_ptr needs the complete Reflected type to delete it.
LevelEventsLink::~LevelEventsLink() = default;

void LevelEventsLink::Set(Component& owner, ILevelEvents& events) {
  owner_ = Ref<Component>(&owner);
  events_ = &events;
}

void LevelEventsLink::Clear(const Component& owner) {
  // A controller that has since been replaced by another Set must not unlink its successor.
  if (owner_.Get() == &owner) {
    owner_.Reset();
    events_ = nullptr;
  }
}

ILevelEvents* LevelEventsLink::Get() {
  // events_ is a raw pointer, so it is handed out only while its owner still resolves.
  if (owner_.Get()) return events_;
  if (!reflected_->controller.Get()) {
    Component* found = nullptr;
    engine_.ForEachNode(
        [&](Node& n) {
          for (auto& c : n.Components())
            if (!c->IsDestroyed() && c->Type().name == kControllerType) {
              found = c.get();
              return false;
            }
          return true;
        },
        false);
    reflected_->controller = Ref<Component>(found);
  }
  return reflected_->controller.Get() ? reflected_.get() : nullptr;
}

}  // namespace sky
