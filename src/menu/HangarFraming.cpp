#include "menu/HangarFraming.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "menu/HangarModel.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiSystem.h"

namespace sky {
namespace {

constexpr float kSmallest = 0.05f;  // share of maxScale below which a helicopter is not shrunk further
constexpr int kHalvings = 20;       // bisection steps: the scale to about a millionth

struct Box {
  Vec2 lo{1e30f}, hi{-1e30f};
  void Add(Vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
};

using Ring = HangarFraming::Ring;

// The model's extent: the corners of every drawn part's bounds, in the parts' own unscaled space (`drawn`).
struct Extent {
  std::vector<Vec3> corners;
  Vec3 lo{0.0f}, hi{0.0f};
};

Extent Measure(const Node& drawn) {
  Extent e;
  const Mat4 toDrawn = drawn.GetTransform().WorldToLocal();
  for (const MeshRenderer* r : drawn.GetAllInChildren<MeshRenderer>()) {
    const Mat4 toNode = toDrawn * r->GetTransform().LocalToWorld();
    for (const MeshRenderer::Part& part : r->Parts()) {
      if (!part.mesh) continue;
      const render::Bounds& b = part.mesh->LocalBounds();
      for (int c = 0; c < 8; ++c) {
        const Vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z);
        const Vec3 p = Vec3(toNode * part.pose * glm::vec4(corner, 1.0f));
        e.lo = e.corners.empty() ? p : glm::min(e.lo, p);
        e.hi = e.corners.empty() ? p : glm::max(e.hi, p);
        e.corners.push_back(p);
      }
    }
  }
  return e;
}

// The circles the corners run on when the model turns about the vertical through `axis`.
std::vector<Ring> Rings(const Extent& e, Vec2 axis) {
  // Sampled yaws cut the circle's chords short; widen the circle so the samples enclose it.
  const float widen = 1.0f / std::cos(std::numbers::pi_v<float> / HangarFraming::kTurnSteps);
  std::vector<Ring> rings;
  rings.reserve(e.corners.size());
  for (const Vec3& p : e.corners) rings.push_back({std::hypot(p.x - axis.x, p.z - axis.y) * widen, p.y});
  return rings;
}

}  // namespace

HangarModel* HangarFraming::Shown() const {
  for (Node* child : GetNode().Children()) {
    if (!child->ActiveSelf()) continue;
    if (HangarModel* m = child->Get<HangarModel>(); m && m->PartCount() > 0) return m;
  }
  return nullptr;
}

void HangarFraming::OnLateFrame() {
  Camera* camera = view.Get();
  UiRect* room = space.Get();
  if (!camera || !room) return;
  Transform& eye = camera->GetTransform();
  if (!authored_) authored_ = eye.Position();
  HangarModel* model = Shown();
  UiRect* menuRoom = menuSpace.Get();
  if (model) {
    UiSystem& ui = GetEngine().System<UiSystem>();
    const Vec2 screen = ui.ScreenSize();
    if (screen != last_.screen) ui.LayOut();  // the rooms move with the screen's shape before they are drawn
    if (screen.x > 0 && screen.y > 0 && room->LaidOut() && (!menuRoom || menuRoom->LaidOut())) {
      const Key key{model, model->Builds(), screen, room->ScreenCorners(),
                    menuRoom ? menuRoom->ScreenCorners() : std::array<Vec2, 4>{}};
      if (key != last_) {
        const bool another = key.model != last_.model || key.builds != last_.builds;
        last_ = key;
        Refit(*model, *camera, screen);
        if (another) scale_ = Target().scale;  // a new model comes in at its size; only the view glides
      }
    }
  }
  const Framing goal = model && drawn_ ? Target() : Framing{scale_, *authored_};
  const float step = 1.0f - std::exp(-GetEngine().GetTime().DeltaTime() / glide);
  const Vec3 at = eye.Position();
  if (at != goal.eye) eye.SetPosition(glm::distance(at, goal.eye) < 1e-3f ? goal.eye : at + (goal.eye - at) * step);
  if (scale_ != goal.scale) scale_ = std::fabs(goal.scale - scale_) < 1e-4f ? goal.scale : scale_ + (goal.scale - scale_) * step;
  if (Node* drawn = drawn_.Get()) {
    const Vec3 place(-scale_ * middle_.x, lowest_ * (1.0f - scale_), -scale_ * middle_.y);
    Transform& t = drawn->GetTransform();
    if (t.LocalScale() != Vec3(scale_) || t.LocalPosition() != place) t.SetLocal(place, Quat(1, 0, 0, 0), Vec3(scale_));
  }
}

HangarFraming::Framing HangarFraming::Target() const {
  const BasePanel* p = panel.Get();
  return !p || p->active ? hangar_ : menu_;
}

void HangarFraming::Refit(HangarModel& model, const Camera& camera, Vec2 screen) {
  drawn_ = Ref<Node>(model.GetNode().FindChild("Model"));
  Node* drawn = drawn_.Get();
  if (!drawn) return;
  const Extent extent = Measure(*drawn);
  if (extent.corners.empty()) {
    drawn_ = Ref<Node>();
    return;
  }
  // It turns about the middle of its footprint, not about its rotor mast: a long tail would sweep a wide circle.
  middle_ = 0.5f * (Vec2(extent.lo.x, extent.lo.z) + Vec2(extent.hi.x, extent.hi.z));
  lowest_ = extent.lo.y;
  const std::vector<Ring> rings = Rings(extent, middle_);
  hangar_ = Frame(model, rings, *space, camera, screen);
  // Without a room of its own the menu keeps the camera's own view and the hangar's size.
  menu_ = menuSpace ? Frame(model, rings, *menuSpace, camera, screen) : Framing{hangar_.scale, *authored_};
}

HangarFraming::Framing HangarFraming::Frame(const HangarModel& model, const std::vector<Ring>& rings, const UiRect& space,
                                            const Camera& camera, Vec2 screen) const {
  // The room as tangents of the view's angles (x right, y up), so that a point q in the camera's frame, seen
  // from d, is inside when lo <= (q - d).xy / (q - d).z <= hi: linear in d for each point.
  Box room;
  for (const Vec2& c : space.ScreenCorners()) room.Add(c);
  const float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const Vec2 half(tanHalf * screen.x / screen.y, tanHalf);
  const Vec2 lo = (2.0f * room.lo / screen - 1.0f) * half, hi = (2.0f * room.hi / screen - 1.0f) * half;
  if (hi.x <= lo.x || hi.y <= lo.y) {
    Log::Warn("HangarFraming on {}: the room {} is empty", GetNode().Path(), space.GetNode().Path());
    return {maxScale, *authored_};
  }
  const Quat look = camera.GetTransform().Rotation();
  const Quat unlook = glm::inverse(look);
  const Vec3 own = unlook * *authored_;
  const Transform& stand = model.GetNode().GetTransform();
  const float lowest = lowest_;

  // The camera's place (in its own frame) for the helicopter at scale s: as near as the room allows for every
  // point, never nearer than its own place, then in the middle of what is left across and up.
  auto place = [&](float s, Vec3& d) {
    Vec2 most(-1e30f), least(1e30f);  // max over points of q - hi q.z, min of q - lo q.z
    float nearest = 1e30f;
    for (const Ring& ring : rings) {
      for (int k = 0; k < kTurnSteps; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kTurnSteps;
        const Vec3 local(s * ring.radius * std::cos(a), lowest + s * (ring.height - lowest), s * ring.radius * std::sin(a));
        const Vec3 q = unlook * stand.TransformPoint(local);
        most = glm::max(most, Vec2(q) - hi * q.z);
        least = glm::min(least, Vec2(q) - lo * q.z);
        nearest = std::min(nearest, q.z);
      }
    }
    const Vec2 reach = (least - most) / (hi - lo);  // the largest depth each way keeps every point inside
    d.z = std::min({reach.x, reach.y, nearest - 2.0f * camera.nearClipPlane, own.z});
    const Vec2 across = 0.5f * ((most + hi * d.z) + (least + lo * d.z));
    d.x = across.x, d.y = across.y;
    const Vec3 world = look * d;
    return glm::all(glm::greaterThanEqual(world, cameraLow)) && glm::all(glm::lessThanEqual(world, cameraHigh));
  };
  float s = maxScale;
  Vec3 d(0.0f);
  if (!place(s, d)) {
    // Too big to frame from inside the building: the largest scale that can be framed.
    float small = kSmallest * maxScale, big = maxScale;
    for (int i = 0; i < kHalvings; ++i) {
      const float mid = 0.5f * (small + big);
      (place(mid, d) ? small : big) = mid;
    }
    s = small;
    if (!place(s, d)) {
      Log::Warn("HangarFraming on {}: '{}' cannot be framed in {} from inside the camera's box", GetNode().Path(),
                model.jetName, space.GetNode().Path());
      d = own;
    }
  }
  return {s, look * d};
}

}  // namespace sky
