/*
 * Ties a clip to live nodes. The constructor resolves every track's path to a node reference,
 * Apply uses the track's index to find that node and write one value, and Fire runs events on the
 * root's components. Nodes can go away while the binding lives, so each use asks the reference
 * again and does nothing when it is empty.
 */
#include "platform/anim/ClipBinding.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiRect.h"

namespace sky {

ClipBinding::ClipBinding(Node& root, const Clip& clip) : root_(&root), clip_(clip) {
  targets_.reserve(clip.tracks.size());
  for (const ClipTrack& t : clip.tracks) {
    Node* n = t.path.empty() ? &root : root.FindChild(t.path);
    if (!n) Log::Error("clip '{}' on '{}': no node at '{}' for {}", clip.name, root.Path(), t.path, AnimChannelName(t.channel));
    // An unresolved path still gets an entry, because targets_ must stay parallel to the clip's
    // tracks for Apply's index to fit.
    targets_.emplace_back(n);
  }
}

void ClipBinding::Apply(size_t i, const ClipTrack& track, float v) {
  Node* n = i < targets_.size() ? targets_[i].Get() : nullptr;
  if (!n) return;
  Transform& t = n->GetTransform();
  // Each track carries one axis, so the current vector is read, one component replaced and the
  // whole written back; the other axes keep their values.
  const auto setAxis = [](Vec3 base, int axis, float value) {
    base[axis] = value;
    return base;
  };
  switch (track.channel) {
    case AnimChannel::PositionX:
    case AnimChannel::PositionY:
    case AnimChannel::PositionZ:
      // The axis comes from the enum order, which must stay X, Y, Z without gaps: PositionY minus
      // PositionX is 1. Scale and rotation do the same.
      t.SetLocalPosition(setAxis(t.LocalPosition(), static_cast<int>(track.channel) - static_cast<int>(AnimChannel::PositionX), v));
      break;
    case AnimChannel::ScaleX:
    case AnimChannel::ScaleY:
    case AnimChannel::ScaleZ:
      t.SetLocalScale(setAxis(t.LocalScale(), static_cast<int>(track.channel) - static_cast<int>(AnimChannel::ScaleX), v));
      break;
    case AnimChannel::RotationX:
    case AnimChannel::RotationY:
    case AnimChannel::RotationZ:
      t.SetLocalEulerAngles(
          setAxis(t.LocalEulerAngles(), static_cast<int>(track.channel) - static_cast<int>(AnimChannel::RotationX), v));
      break;
    case AnimChannel::AnchoredX:
    case AnimChannel::AnchoredY:
      if (UiRect* r = n->Get<UiRect>()) {
        Vec2 p = r->AnchoredPosition();
        p[track.channel == AnimChannel::AnchoredX ? 0 : 1] = v;
        r->SetAnchoredPosition(p);
      }
      break;
    case AnimChannel::Alpha:
      // The graphic's own colour is touched only when the node has no opacity group.
      if (OpacityGroup* g = n->Get<OpacityGroup>()) g->SetOpacity(v);
      else if (Graphic* gr = n->Get<Graphic>()) gr->color.a = v;
      break;
    case AnimChannel::Active: {
      const bool on = v >= 0.5f;
      // Sampling repeats every frame, so the node is switched only when its own flag really
      // differs.
      if (n->ActiveSelf() != on) n->SetActive(on);
      break;
    }
  }
}

void ClipBinding::Fire(const std::vector<const ClipEvent*>& events) {
  Node* root = root_.Get();
  if (!root) return;
  for (const ClipEvent* e : events) {
    bool answered = false;
    // A copy: an operation may add components to the node.
    std::vector<Component*> components;
    for (const auto& c : root->Components()) components.push_back(c.get());
    for (Component* c : components) {
      // Inactive components are skipped and do not count as having answered.
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      const TypeInfo& type = c->Type();
      const OpInfo* op = type.fields ? type.fields->FindOp(e->op) : nullptr;
      // An event carries no value, so an operation that expects an argument is passed over.
      if (!op || op->arg != OpArg::None) continue;
      op->invoke(type.self(c), OpValue{});
      // The loop goes on after an answer, so several components can respond to one event.
      answered = true;
      // The operation may have destroyed or deactivated the node: stop here rather than touch it again.
      if (!root_.Get() || root->IsDestroyed()) return;
    }
    if (!answered) {
      if (reported_.empty()) reported_.assign(clip_.events.size(), false);
      const size_t idx = static_cast<size_t>(e - clip_.events.data());
      if (idx < reported_.size() && !reported_[idx]) {
        reported_[idx] = true;
        Log::Warn("clip '{}' event '{}' at {}s: no component on '{}' has that operation", clip_.name, e->op, e->time,
                  root->Path());
      }
    }
  }
}

}  // namespace sky
