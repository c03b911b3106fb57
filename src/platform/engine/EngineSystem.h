// How physics, rendering, input and audio plug into the frame loop and get per-scene clean-up.
// Engine::System<S>() gets or creates the engine's single S (constructed with Engine& when it takes one).
// Systems are called in the order they were created.
#pragma once

namespace sky {

class Scene;
class StateHasher;

class EngineSystem {
 public:
  virtual ~EngineSystem();
  virtual void OnInputPhase() {}                   // 1. sample input
  virtual void OnPointerPhase() {}                 // 2. after the OnFirstActivated hooks: pointer routing
  virtual void BeforePhysicsStep(float /*step*/) {}  // 3. after every OnPhysicsStep hook: transforms -> bodies
  virtual void StepPhysics(float /*step*/) {}        //    one simulation step
  virtual void AfterPhysicsStep(float /*step*/) {}   //    bodies -> transforms, trigger/contact hooks
  virtual void AfterPhysicsPhase(float /*alpha*/) {} //    interpolated poses shown (alpha = accumulator / step)
  virtual void OnRender() {}                       // 7. draw (headless: only when a picture is asked for)
  virtual void OnEndOfFrame() {}                   // 8. after destroys
  virtual void OnSceneUnloading(Scene&) {}         // drop per-scene state (its nodes are freed right after)
  virtual void OnFocus(bool /*focused*/) {}
  // Adds the state the system keeps outside nodes (body poses, say) to Engine::StateHash, in a stable order.
  virtual void HashState(StateHasher& /*hasher*/) const {}
};

}  // namespace sky
