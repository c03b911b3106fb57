// The small moves every level screen makes on its widgets: show or hide a panel (or one of its children), set a
// label, play a named sound. Each does nothing when its target is missing, so a screen with a part left out of
// its scene still runs.
#pragma once

#include <string>

#include "core/SoundManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace sky::hud {

inline void Show(const Ref<Node>& n, bool on) {
  if (Node* node = n.Get()) node->SetActive(on);
}
inline void ShowChild(const Ref<Node>& n, int index, bool on) {
  if (Node* node = n.Get())
    if (Node* child = node->Child(index)) child->SetActive(on);
}
inline void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.Get()) text->SetText(s);
}
inline void PlaySound(const char* name) {
  if (SoundManager* s = SoundManager::instance.Get()) s->Play(name);
}

}  // namespace sky::hud
