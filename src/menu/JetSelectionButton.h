// One helicopter card of the hangar's carousel: name, price, lock and owned badges from the saved record
// and the catalogue. Its button selects the card's helicopter on the panel.
#pragma once

#include <string>

#include "core/JetType.h"
#include "core/save/JetData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sky {

class JetSelectionButton final : public Component {
 public:
  std::string jetName;           // the helicopter id
  Ref<Text> priceText;
  Ref<Text> titleText;
  Ref<Node> priceTag;
  Ref<Node> lockImg;
  Ref<Node> selectionSprite;
  Ref<Node> owned;
  Ref<Button> button;            // its own, found when the card wakes
  int jetIndex = 0;              // the helicopter's jetNumber
  JetType jetType = JetType::Fokker;  // (scene)
  int cardIndex = 0;             // (scene) the card's place in the catalogue order

  static void Reflect(auto& r) {
    r.Field("jetName", &JetSelectionButton::jetName);
    r.Field("priceText", &JetSelectionButton::priceText);
    r.Field("titleText", &JetSelectionButton::titleText);
    r.Field("priceTag", &JetSelectionButton::priceTag);
    r.Field("lockImg", &JetSelectionButton::lockImg);
    r.Field("selectionSprite", &JetSelectionButton::selectionSprite);
    r.Field("owned", &JetSelectionButton::owned);
    r.Field("jetIndex", &JetSelectionButton::jetIndex);
    r.Field("jetType", &JetSelectionButton::jetType);
    r.Field("cardIndex", &JetSelectionButton::cardIndex).Min(0);
  }

  void OnWake();
  void SetupButton(const JetData& jetData);
};

}  // namespace sky
