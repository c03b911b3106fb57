// Texts a player can see that do not fit: every drawn text of the loaded scenes laid out with the game's font
// in its real widget; one runs out of its frame, or a word on a button comes within `margin` design units of
// the button's ends. Each finding names the text's path and what it holds.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sky::test {

// Drawn: active, and no opacity group above it faded out.
inline bool TextDrawn(const Node& node) {
  if (!node.ActiveInHierarchy()) return false;
  for (const Node* n = &node; n; n = n->Parent())
    if (const OpacityGroup* g = n->Get<OpacityGroup>(); g && g->alpha <= 0.0f) return false;
  return true;
}

struct TextMisfit {
  std::string path;
  std::string what;
};

inline std::vector<TextMisfit> TextsThatDoNotFit(Engine& engine, float margin = 16.0f) {
  std::vector<TextMisfit> out;
  UiSystem& ui = engine.System<UiSystem>();
  ui.LayOut();
  for (Scene* scene : engine.Scenes())
    for (Node* root : scene->Roots())
      for (Text* t : root->GetAllInChildren<Text>(false)) {
        if (t->text.empty() || !TextDrawn(t->GetNode())) continue;
        const TextLayoutResult& laid = t->Layout(ui.Fonts());
        const std::string path = t->GetNode().Path();
        if (!laid.fits) {
          out.push_back({path, fmt::format("\"{}\" runs out of its frame ({} lines at size {})", t->text, laid.lineCount,
                                           laid.fontSize)});
          continue;
        }
        // a button's label (a word, not a single glyph) keeps clear of the button's rounded ends
        const Node* parent = t->GetNode().Parent();
        const UiRect* button = parent && parent->Get<Button>() && t->text.size() > 1 ? parent->Get<UiRect>() : nullptr;
        if (button && laid.extent.x > button->Size().x - 2 * margin)
          out.push_back({path, fmt::format("\"{}\" nearly fills its button ({} of {} wide)", t->text, laid.extent.x,
                                           button->Size().x)});
      }
  return out;
}

}  // namespace sky::test
