/*
 * Implements the spinner and the director's timed sequence. The sequence starts on first
 * activation, launches a tween that runs alongside it, and ends by calling Quit.
 */
#include "app/DemoComponents.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Tweens.h"

namespace sky {
namespace {

Sequence Show(Ref<DemoDirector> self) {
  DemoDirector* d = self.Get();
  Log::Info("demo: started at game time {:.2f} s", d->GetEngine().GetTime().GameTime());
  co_await Seconds(0.5);
  d = self.Get();
  if (Node* m = d->mover.Get()) {
    Tweens::Move(*m, d->target, d->moveSeconds).SetEase(Ease::OutBack).OnComplete([self] {
      // Runs when the tween ends, so both references are resolved again in case either object has
      // gone.
      if (DemoDirector* dd = self.Get())
        if (Node* mm = dd->mover.Get()) {
          Vec3 p = mm->GetTransform().Position();
          Log::Info("demo: '{}' arrived at ({:.2f}, {:.2f}, {:.2f})", mm->Name(), p.x, p.y, p.z);
        }
    });
  }
  if (d->quitAfterSeconds <= 0) co_return;
  // Half a second has already passed above: with the default 3, this waits 2.5 s, and the tween
  // (0.5 s to 1.5 s) has finished.
  co_await Seconds(d->quitAfterSeconds - 0.5);
  self.Get()->Quit();
}

}  // namespace

void Spinner::OnFrame() {
  float dt = GetEngine().GetTime().DeltaTime();
  GetTransform().Rotate({0, degreesPerSecond * dt, 0});
}

void DemoDirector::OnFirstActivated() { StartSequence(Show(Ref<DemoDirector>(this))); }

void DemoDirector::Quit() {
  Log::Info("demo: done after {} frames", framesSeen);
  GetEngine().RequestQuit();
}

void RegisterDemoTypes(TypeRegistry& registry) {
  registry.Register<Spinner>("Spinner");
  registry.Register<DemoDirector>("DemoDirector");
}

}  // namespace sky
