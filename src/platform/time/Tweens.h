// The tween factory: one function per animated property. Each returns a Tween handle for options:
//   Tweens::Move(node, {0, 5, 0}, 1.5f).SetEase(Ease::Linear).OnComplete([] { ... });
// Start values are read when the delay is over; a new tween on the same property does not cancel a
// running one (both write). Shakes and punches return to the start value at the end. Game time by default.
#pragma once

#include <concepts>
#include <functional>

#include "platform/scene/Math.h"
#include "platform/time/Tween.h"

namespace sky {

class Node;
class Component;

// How a shake picks each new direction after the first (which is random): Full turns it back by 180 degrees
// give or take up to `randomness`; Harmonic keeps within half of that, for a steadier back-and-forth.
enum class ShakeRandomness { Full, Harmonic };

class Tweens {
 public:
  // A float through a setter; the tween dies with `owner`.
  static Tween Float(Component& owner, float from, float to, float seconds, std::function<void(float)> setter);
  static Tween Float(Node& owner, float from, float to, float seconds, std::function<void(float)> setter);
  static Tween Vector2(Node& owner, Vec2 from, Vec2 to, float seconds, std::function<void(Vec2)> setter);
  static Tween Vector3(Node& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> setter);
  static Tween ColorTo(Node& owner, Color from, Color to, float seconds, std::function<void(Color)> setter);

  static Tween Move(Node& node, Vec3 worldTo, float seconds);
  static Tween MoveLocal(Node& node, Vec3 localTo, float seconds);
  // Rotation to Euler degrees (world), along the shortest path.
  static Tween Rotate(Node& node, Vec3 eulerTo, float seconds);
  static Tween RotateQuat(Node& node, Quat worldTo, float seconds);
  static Tween RotateLocal(Node& node, Vec3 localEulerTo, float seconds);
  static Tween LookAt(Node& node, Vec3 worldTarget, float seconds, Vec3 up = {0, 1, 0});
  static Tween Scale(Node& node, Vec3 to, float seconds);
  static Tween Scale(Node& node, float to, float seconds) { return Scale(node, Vec3{to, to, to}, seconds); }

  // Shakes: a new offset `vibrato` times a second, each turned back from the last one by 180 degrees give or
  // take up to `randomness` degrees (0: straight back and forth; 180: anywhere), from the engine's cosmetic
  // random stream so a seeded run repeats. `snapping` rounds offsets to whole units (pixels); `fadeOut` shrinks
  // them to nothing over the duration. A strength with z = 0 shakes in the XY plane only. Ends at the start.
  static Tween ShakePosition(Node& node, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90,
                             bool snapping = false, bool fadeOut = true,
                             ShakeRandomness mode = ShakeRandomness::Full);
  static Tween ShakePosition(Node& node, float seconds, float strength, int vibrato = 10, float randomness = 90,
                             bool snapping = false, bool fadeOut = true,
                             ShakeRandomness mode = ShakeRandomness::Full) {
    return ShakePosition(node, seconds, Vec3{strength}, vibrato, randomness, snapping, fadeOut, mode);
  }
  static Tween ShakeRotation(Node& node, float seconds, Vec3 strengthDegrees, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
  static Tween ShakeScale(Node& node, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
  // Punches: a push by `punch` that swings back and settles; elasticity 0..1 is how far it swings past.
  static Tween PunchPosition(Node& node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Node& node, Vec3 punchDegrees, float seconds, int vibrato = 10, float elasticity = 1);
  static Tween PunchScale(Node& node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);

  // UI: any component with AnchoredPosition()/SetAnchoredPosition(Vec2), or Opacity()/SetOpacity(float).
  template <class R>
    requires requires(R& r, Vec2 v) { { r.AnchoredPosition() } -> std::convertible_to<Vec2>; r.SetAnchoredPosition(v); }
  static Tween AnchoredPosition(R& rect, Vec2 to, float seconds) {
    Ref<R> ref(&rect);
    return Custom(rect, seconds,
                  [ref, to](TweenState& s) {
                    R* r = ref.Get();
                    Vec2 from = r ? r->AnchoredPosition() : to;
                    s.apply = [ref, from, to](float e, float) {
                      if (R* rr = ref.Get()) rr->SetAnchoredPosition(from + (to - from) * e);
                    };
                  });
  }
  template <class G>
    requires requires(G& g, float v) { { g.Opacity() } -> std::convertible_to<float>; g.SetOpacity(v); }
  static Tween Opacity(G& group, float to, float seconds) {
    Ref<G> ref(&group);
    return Custom(group, seconds,
                  [ref, to](TweenState& s) {
                    G* g = ref.Get();
                    float from = g ? g->Opacity() : to;
                    s.apply = [ref, from, to](float e, float) {
                      if (G* gg = ref.Get()) gg->SetOpacity(from + (to - from) * e);
                    };
                  });
  }

  // The general form: `begin` runs when the delay is over and sets state.apply from the start value.
  static Tween Custom(Component& owner, float seconds, std::function<void(TweenState&)> begin);
  static Tween Custom(Node& owner, float seconds, std::function<void(TweenState&)> begin);
};

}  // namespace sky
