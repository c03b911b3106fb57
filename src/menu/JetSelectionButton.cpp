/*
 * Fills a card from one saved record and passes its taps to the live panel by card index. Texts
 * come from the catalogue and the badges from the bought flag, so a purchase shows only once
 * SetupButton runs again.
 */
#include "menu/JetSelectionButton.h"

#include "core/RuntimeResources.h"
#include "menu/JetSelection.h"
#include "platform/base/Log.h"

namespace sky {

void JetSelectionButton::OnWake() {
  button = Ref<Button>(GetNode().Get<Button>());
  if (Button* b = button.Get()) {
    Ref<JetSelectionButton> self(this);
    // The panel is looked up at tap time, so a tap without one does nothing.
    b->onClick.AddListener([self] {
      JetSelectionButton* card = self.Get();
      JetSelection* panel = JetSelection::instance.Get();
      if (card && panel) panel->ChooseCard(card->cardIndex);
    });
  }
}

void JetSelectionButton::SetupButton(const JetData& jetData) {
  auto catalogue = RuntimeResources::Instance();
  const std::string name = jetData.jetName.value_or("");
  const JetInfo* info = catalogue ? catalogue->GetJetById(name) : nullptr;
  // An unknown id shows as the title, with a price of 0.
  if (!info) Log::Warn("JetSelectionButton on {}: the catalogue has no helicopter '{}'", GetNode().Path(), name);
  jetIndex = jetData.jetNumber;
  jetName = name;
  if (Text* t = titleText.Get()) t->text = info ? info->ShownName() : name;
  if (Text* t = priceText.Get()) t->text = std::to_string(info ? info->jetPrice : 0);
  if (Node* n = lockImg.Get()) n->SetActive(!jetData.bought);
  if (Node* n = priceTag.Get()) n->SetActive(!jetData.bought);
  if (Node* n = owned.Get()) n->SetActive(jetData.bought);
}

}  // namespace sky
