// A canvas with one panel under test, its buttons, cards and a text animation, for the panel tests.
#pragma once

#include <string>

#include "panels/RegisterPanelTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RegisterUiTypes.h"

namespace sky::paneltest {

inline void RegisterTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterPanelTypes(r);
}

// `panelFields` are extra BasePanel fields ("doFade": false, ...). Four cards, two buttons that start small,
// one text animation. The panel starts closed: off to the right, transparent and locked.
inline std::string PanelScene(const std::string& panelFields = "") {
  return R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"name": "Panel", "components": [{"type": "UiRect", "anchoredPosition": [1920, 0], "sizeDelta": [800, 600]},
      {"type": "OpacityGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
      {"type": "BasePanel", "startPosition": [0, 0], "targetPos": [1920, 0],
       "scaleObjects": [{"ref": 11}, {"ref": 12}],
       "transitionCards": [{"ref": 21}, {"ref": 22}, {"ref": 23}, {"ref": 24}],
       "tweens": [{"ref": 31}])" + panelFields + R"(}], "children": [
      {"id": 11, "name": "ButtonA", "transform": {"scale": [0.2, 0.2, 0.2]}, "components": [{"type": "UiRect"}]},
      {"id": 12, "name": "ButtonB", "transform": {"scale": [0.2, 0.2, 0.2]}, "components": [{"type": "UiRect"}]},
      {"id": 21, "name": "Card0", "components": [{"type": "UiRect"}, {"type": "OpacityGroup"}]},
      {"id": 22, "name": "Card1", "components": [{"type": "UiRect"}, {"type": "OpacityGroup"}]},
      {"id": 23, "name": "Card2", "components": [{"type": "UiRect"}, {"type": "OpacityGroup"}]},
      {"id": 24, "name": "Card3", "components": [{"type": "UiRect"}, {"type": "OpacityGroup"}]},
      {"id": 31, "name": "Title", "components": [{"type": "UiRect"}, {"type": "TweenAnimation", "fromScale": 0.5}]}
    ]}]}]})";
}

}  // namespace sky::paneltest
