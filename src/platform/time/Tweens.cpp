/*
 * Builds the tweens for node transforms and for values passed to a setter. Each factory function
 * hands Custom a begin function; Make wraps it in a TweenState tied to its owner and adds it to
 * the host's runner. When the delay is over, begin reads what it needs from the target and
 * installs apply, which then writes the property on each step. Moves, turns and scales blend with
 * the eased value, while shakes and punches add an offset to a base and follow the linear one.
 */
#include "platform/time/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneHost.h"

namespace sky {
namespace {

constexpr float kPi = 3.14159265358979f;

Tween Make(SceneHost& host, const Object& target, float seconds, std::function<void(TweenState&)> begin) {
  auto s = std::make_shared<TweenState>();
  s->target = Ref<Object>(&target);
  s->hasTarget = true;
  s->duration = std::max(0.0f, seconds);
  // The raw pointer avoids a cycle: begin is stored inside the state, so a shared_ptr captured
  // here would keep the state alive for good. It stays valid because the state outlives its own
  // begin.
  TweenState* raw = s.get();
  s->begin = [raw, b = std::move(begin)] { b(*raw); };
  return host.GetTweens().Add(std::move(s));
}

// A quaternion and its negative are the same rotation, but blending towards the one with a
// negative dot product would take the long way round.
Quat Shortest(Quat from, Quat to) { return glm::dot(from, to) < 0 ? -to : to; }

Quat Blend(Quat from, Quat to, float e) {
  // Nlerp for overshooting curves, slerp inside 0..1.
  if (e < 0 || e > 1) return glm::normalize(from + (to - from) * e);
  return glm::slerp(from, to, e);
}

// Shake: a new random offset at each of `count` beats, fading linearly; the end is the start value.
struct ShakePath {
  // MakeShake puts a zero offset first and last, so the path leaves from the base and returns to
  // it.
  std::vector<Vec3> points;
  Vec3 At(float t) const {
    // Returning at t = 1 also keeps points[i + 1] in range. With 11 points, t = 0.25 gives x =
    // 2.5, halfway between points 2 and 3.
    if (points.size() < 2 || t >= 1) return Vec3{0};
    float x = t * static_cast<float>(points.size() - 1);
    auto i = static_cast<size_t>(x);
    float f = x - static_cast<float>(i);
    return points[i] + (points[i + 1] - points[i]) * f;
  }
};

struct ShakeSettings {
  int vibrato = 10;
  float randomness = 90;  // degrees, 0..180
  bool snapping = false;  // applied by the position shake when it writes
  bool fadeOut = true;
  ShakeRandomness mode = ShakeRandomness::Full;
};

// `dir` turned by `degrees` about an axis at right angles to it: about Z in the plane, else a random one.
Vec3 Turn(Random& rng, Vec3 dir, float degrees, bool planar) {
  float a = glm::radians(degrees);
  if (planar) return {dir.x * std::cos(a) - dir.y * std::sin(a), dir.x * std::sin(a) + dir.y * std::cos(a), 0};
  Vec3 axis{0};
  // A random direction almost parallel to dir gives a cross product near zero, which cannot be
  // normalized, so it draws again, up to 8 times. If all fail, dir comes back unturned.
  for (int tries = 0; tries < 8 && glm::dot(axis, axis) < 1e-6f; ++tries) axis = glm::cross(dir, rng.OnUnitSphere());
  if (glm::dot(axis, axis) < 1e-6f) return dir;
  return glm::angleAxis(a, glm::normalize(axis)) * dir;
}

ShakePath MakeShake(Random& rng, float seconds, Vec3 strength, const ShakeSettings& o) {
  // At least 2 beats, so that one random point lies between the two zeros. A vibrato of 10 over
  // 1.5 seconds gives 15 beats and 16 points: zero, 14 offsets, zero.
  int beats = std::max(2, static_cast<int>(std::ceil(static_cast<float>(std::max(1, o.vibrato)) * std::max(seconds, 0.05f))));
  bool planar = strength.z == 0;
  // The default randomness of 90 allows up to 90 degrees either side of straight back in Full mode
  // and 45 in Harmonic.
  float spread = std::clamp(o.randomness, 0.0f, 180.0f) * (o.mode == ShakeRandomness::Harmonic ? 0.5f : 1.0f);
  ShakePath path;
  path.points.push_back(Vec3{0});
  Vec3 dir{0};
  for (int i = 1; i < beats; ++i) {
    if (i == 1) {
      Vec2 c = rng.InsideUnitCircle();
      // A point too near the circle's centre has no usable direction to normalize, so the shake
      // then sets off along X.
      dir = planar ? (glm::dot(c, c) > 1e-8f ? Vec3{glm::normalize(c), 0} : Vec3{1, 0, 0}) : rng.OnUnitSphere();
    } else {
      // Turning starts from the reversed direction, so a spread of 0 swings straight back and
      // forth. dir stays a unit vector here; strength and fade are applied to the stored point
      // alone, so they do not build up from beat to beat.
      dir = Turn(rng, -dir, rng.Range(-spread, spread), planar);
    }
    // With 10 beats the factor runs from 0.9 at the first offset down to 0.1 at the ninth.
    float fade = o.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(beats) : 1.0f;
    path.points.push_back(dir * strength * fade);
  }
  path.points.push_back(Vec3{0});
  return path;
}

// Punch: a damped swing; backwards swings are scaled by the elasticity.
float PunchCurve(float t, int vibrato, float elasticity) {
  if (t >= 1) return 0;
  // The extra half makes the sine end on a peak or trough, not at zero; the factor (1 - t) is what
  // brings the swing to rest. A vibrato of 10 gives 10.5 half-waves, the first one in the
  // direction of the punch.
  float swing = std::sin(t * kPi * (static_cast<float>(std::max(1, vibrato)) + 0.5f));
  // An elasticity of 0 removes the backward swings, and 1 keeps them at full size.
  if (swing < 0) swing *= std::clamp(elasticity, 0.0f, 1.0f);
  return swing * (1 - t);
}

}  // namespace

// The overloads differ in what the tween is tied to: this one ends with the component, the other
// with the node.
Tween Tweens::Custom(Component& owner, float seconds, std::function<void(TweenState&)> begin) {
  return Make(owner.GetNode().Host(), owner, seconds, std::move(begin));
}
Tween Tweens::Custom(Node& owner, float seconds, std::function<void(TweenState&)> begin) {
  return Make(owner.Host(), owner, seconds, std::move(begin));
}

// Unlike the transform tweens, from is fixed by the caller at creation, so a change to the value
// during the delay is not picked up. An overshooting ease passes the setter values outside
// from..to.
Tween Tweens::Float(Component& owner, float from, float to, float seconds, std::function<void(float)> setter) {
  return Custom(owner, seconds, [from, to, setter = std::move(setter)](TweenState& s) {
    s.apply = [from, to, setter](float e, float) { setter(from + (to - from) * e); };
  });
}
Tween Tweens::Float(Node& owner, float from, float to, float seconds, std::function<void(float)> setter) {
  return Custom(owner, seconds, [from, to, setter = std::move(setter)](TweenState& s) {
    s.apply = [from, to, setter](float e, float) { setter(from + (to - from) * e); };
  });
}
Tween Tweens::Vector2(Node& owner, Vec2 from, Vec2 to, float seconds, std::function<void(Vec2)> setter) {
  return Custom(owner, seconds, [from, to, setter = std::move(setter)](TweenState& s) {
    s.apply = [from, to, setter](float e, float) { setter(from + (to - from) * e); };
  });
}
Tween Tweens::Vector3(Node& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> setter) {
  return Custom(owner, seconds, [from, to, setter = std::move(setter)](TweenState& s) {
    s.apply = [from, to, setter](float e, float) { setter(from + (to - from) * e); };
  });
}
Tween Tweens::ColorTo(Node& owner, Color from, Color to, float seconds, std::function<void(Color)> setter) {
  return Custom(owner, seconds, [from, to, setter = std::move(setter)](TweenState& s) {
    s.apply = [from, to, setter](float e, float) {
      setter({from.r + (to.r - from.r) * e, from.g + (to.g - from.g) * e, from.b + (to.b - from.b) * e,
              from.a + (to.a - from.a) * e});
    };
  });
}

Tween Tweens::Move(Node& node, Vec3 to, float seconds) {
  Ref<Node> ref(&node);
  return Custom(node, seconds, [ref, to](TweenState& s) {
    // Read inside begin, so a move made during the delay becomes part of the start position. The
    // destination was fixed at the call.
    Vec3 from = ref->GetTransform().Position();
    s.apply = [ref, from, to](float e, float) {
      if (Node* n = ref.Get()) n->GetTransform().SetPosition(from + (to - from) * e);
    };
  });
}

Tween Tweens::MoveLocal(Node& node, Vec3 to, float seconds) {
  Ref<Node> ref(&node);
  return Custom(node, seconds, [ref, to](TweenState& s) {
    Vec3 from = ref->GetTransform().LocalPosition();
    s.apply = [ref, from, to](float e, float) {
      if (Node* n = ref.Get()) n->GetTransform().SetLocalPosition(from + (to - from) * e);
    };
  });
}

Tween Tweens::RotateQuat(Node& node, Quat to, float seconds) {
  Ref<Node> ref(&node);
  return Custom(node, seconds, [ref, to](TweenState& s) {
    Quat from = ref->GetTransform().Rotation();
    // The sign is chosen once, against the starting rotation, so the direction of the turn cannot
    // flip midway.
    Quat end = Shortest(from, to);
    s.apply = [ref, from, end](float e, float) {
      if (Node* n = ref.Get()) n->GetTransform().SetRotation(Blend(from, end, e));
    };
  });
}

// Going through a quaternion drops whole turns: from zero, 350 degrees about one axis turns 10
// degrees the other way, and 360 does not turn at all.
Tween Tweens::Rotate(Node& node, Vec3 eulerTo, float seconds) { return RotateQuat(node, QuatFromEuler(eulerTo), seconds); }

// The same blend as RotateQuat, but on the rotation relative to the parent.
Tween Tweens::RotateLocal(Node& node, Vec3 localEulerTo, float seconds) {
  Ref<Node> ref(&node);
  Quat to = QuatFromEuler(localEulerTo);
  return Custom(node, seconds, [ref, to](TweenState& s) {
    Quat from = ref->GetTransform().LocalRotation();
    Quat end = Shortest(from, to);
    s.apply = [ref, from, end](float e, float) {
      if (Node* n = ref.Get()) n->GetTransform().SetLocalRotation(Blend(from, end, e));
    };
  });
}

Tween Tweens::LookAt(Node& node, Vec3 target, float seconds, Vec3 up) {
  Ref<Node> ref(&node);
  return Custom(node, seconds, [ref, target, up](TweenState& s) {
    Transform& t = ref->GetTransform();
    Quat from = t.Rotation();
    Vec3 d = target - t.Position();
    // A target at the node's own position gives no direction to look in, so the tween holds the
    // current rotation. The end is worked out once, from where the node stands when begin runs;
    // later movement does not re-aim it.
    Quat end = Shortest(from, glm::dot(d, d) > 1e-12f ? LookRotation(d, up) : from);
    s.apply = [ref, from, end](float e, float) {
      if (Node* n = ref.Get()) n->GetTransform().SetRotation(Blend(from, end, e));
    };
  });
}

Tween Tweens::Scale(Node& node, Vec3 to, float seconds) {
  Ref<Node> ref(&node);
  return Custom(node, seconds, [ref, to](TweenState& s) {
    Vec3 from = ref->GetTransform().LocalScale();
    s.apply = [ref, from, to](float e, float) {
      if (Node* n = ref.Get()) n->GetTransform().SetLocalScale(from + (to - from) * e);
    };
  });
}

Tween Tweens::ShakePosition(Node& node, float seconds, Vec3 strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut, ShakeRandomness mode) {
  Ref<Node> ref(&node);
  ShakeSettings o{vibrato, randomness, snapping, fadeOut, mode};
  Tween tw = Custom(node, seconds, [ref, seconds, strength, o](TweenState& s) {
    Vec3 base = ref->GetTransform().LocalPosition();
    // The path is drawn in begin, so the random stream is used when the delay ends, not when the
    // tween is created. It is captured by value, and further loops replay the same shake.
    auto path = MakeShake(ref->Host().Cosmetic(), seconds, strength, o);
    // Snapping rounds what is shown, not the beats, so the in-between frames land on whole units too.
    s.apply = [ref, base, path, snap = o.snapping](float, float t) {
      Vec3 offset = snap ? glm::round(path.At(t)) : path.At(t);
      if (Node* n = ref.Get()) n->GetTransform().SetLocalPosition(base + offset);
    };
  });
  // apply ignores the eased value and reads the linear one, so setting another ease on the
  // returned handle does not change the shake.
  return tw.SetEase(Ease::Linear);
}

Tween Tweens::ShakeRotation(Node& node, float seconds, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                            ShakeRandomness mode) {
  Ref<Node> ref(&node);
  ShakeSettings o{vibrato, randomness, false, fadeOut, mode};
  Tween tw = Custom(node, seconds, [ref, seconds, strength, o](TweenState& s) {
    Quat base = ref->GetTransform().LocalRotation();
    auto path = MakeShake(ref->Host().Cosmetic(), seconds, strength, o);
    s.apply = [ref, base, path](float, float t) {
      // Multiplying on the right applies the offset about the node's own axes as they stand in the
      // base rotation.
      if (Node* n = ref.Get()) n->GetTransform().SetLocalRotation(base * QuatFromEuler(path.At(t)));
    };
  });
  return tw.SetEase(Ease::Linear);
}

Tween Tweens::ShakeScale(Node& node, float seconds, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                         ShakeRandomness mode) {
  Ref<Node> ref(&node);
  ShakeSettings o{vibrato, randomness, false, fadeOut, mode};
  Tween tw = Custom(node, seconds, [ref, seconds, strength, o](TweenState& s) {
    Vec3 base = ref->GetTransform().LocalScale();
    auto path = MakeShake(ref->Host().Cosmetic(), seconds, strength, o);
    s.apply = [ref, base, path](float, float t) {
      // The offset is added to the scale, not multiplied: a strength of 0.1 on a scale of 2 stays
      // between 1.9 and 2.1.
      if (Node* n = ref.Get()) n->GetTransform().SetLocalScale(base + path.At(t));
    };
  });
  return tw.SetEase(Ease::Linear);
}

Tween Tweens::PunchPosition(Node& node, Vec3 punch, float seconds, int vibrato, float elasticity) {
  Ref<Node> ref(&node);
  Tween tw = Custom(node, seconds, [ref, punch, vibrato, elasticity](TweenState& s) {
    Vec3 base = ref->GetTransform().LocalPosition();
    s.apply = [ref, base, punch, vibrato, elasticity](float, float t) {
      // Each write starts again from base, so offsets do not accumulate. Kill(true) passes a
      // linear value of 1, where the curve is 0, and so restores the base; a plain Kill leaves the
      // node where the swing had taken it.
      if (Node* n = ref.Get()) n->GetTransform().SetLocalPosition(base + punch * PunchCurve(t, vibrato, elasticity));
    };
  });
  return tw.SetEase(Ease::Linear);
}

Tween Tweens::PunchRotation(Node& node, Vec3 punch, float seconds, int vibrato, float elasticity) {
  Ref<Node> ref(&node);
  Tween tw = Custom(node, seconds, [ref, punch, vibrato, elasticity](TweenState& s) {
    Quat base = ref->GetTransform().LocalRotation();
    s.apply = [ref, base, punch, vibrato, elasticity](float, float t) {
      // The punch is scaled as Euler degrees before conversion, so the swing passes through the
      // base rotation whenever the curve crosses zero.
      if (Node* n = ref.Get())
        n->GetTransform().SetLocalRotation(base * QuatFromEuler(punch * PunchCurve(t, vibrato, elasticity)));
    };
  });
  return tw.SetEase(Ease::Linear);
}

Tween Tweens::PunchScale(Node& node, Vec3 punch, float seconds, int vibrato, float elasticity) {
  Ref<Node> ref(&node);
  Tween tw = Custom(node, seconds, [ref, punch, vibrato, elasticity](TweenState& s) {
    Vec3 base = ref->GetTransform().LocalScale();
    s.apply = [ref, base, punch, vibrato, elasticity](float, float t) {
      if (Node* n = ref.Get()) n->GetTransform().SetLocalScale(base + punch * PunchCurve(t, vibrato, elasticity));
    };
  });
  return tw.SetEase(Ease::Linear);
}

}  // namespace sky
