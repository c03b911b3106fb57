#include "objectives/TutorialStep.h"

#include "platform/base/Log.h"

namespace sky {

void TutorialStep::OnFirstActivated() {
  if (!toggle.Get())
    Log::Warn("TutorialStep on '{}' has no toggle: the panel stays until something else hides it", GetNode().Path());
}

void TutorialStep::OnFrame() {
  Toggle* t = toggle.Get();
  if (!t || t->IsOn() != whenOn) return;
  // The next panel first: its show pass may hide this one (and run this panel's hide pass) itself.
  if (Node* n = next.Get(); n && n != &GetNode()) n->SetActive(true);
  if (GetNode().ActiveSelf()) GetNode().SetActive(false);
}

}  // namespace sky
