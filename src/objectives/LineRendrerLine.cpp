#include "objectives/LineRendrerLine.h"

#include "objectives/HookOnGround.h"
#include "platform/scene/Transform.h"

namespace sky {

void LineRendrerLine::OnFirstActivated() {
  if (LineRenderer* l = line.Get()) l->SetPositionCount(2);
}

void LineRendrerLine::OnFrame() {
  LineRenderer* l = line.Get();
  if (!l) return;
  if (Node* a = pos1.Get()) l->SetPosition(0, a->GetTransform().Position());
  if (Node* b = pos2.Get()) {
    // A drawn hook lying on the ground ends the line where it lies, not at the line's end under the ground.
    HookOnGround* drawn = b->GetInChildren<HookOnGround>();
    l->SetPosition(1, drawn ? drawn->Settle() : b->GetTransform().Position());
  }
}

void LineRendrerLine::SetEnds(Node* first, Node* second) {
  pos1 = Ref<Node>(first);
  pos2 = Ref<Node>(second);
}

}  // namespace sky
