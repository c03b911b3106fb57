/*
 * Runs the helicopter choice panel: Open names and fills the cards from the catalogue and the
 * save, narrows them to the chosen level's type when the player comes from the levels, then
 * selects one. ChooseCard, unlock events and purchases also end in SelectJet, which shows the
 * model, sets the buttons and stores the choice if the helicopter is owned. The paths share
 * currentSelected, and a card's node name is the id its record and price are looked up by, so Open
 * names the cards before it selects.
 */
#include "menu/JetSelection.h"

#include <cctype>

#include <fmt/format.h>

#include "ads/AdsPluginScript.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "core/ServiceSlot.h"
#include "core/SoundManager.h"
#include "core/Statics.h"
#include "menu/LevelSelection.h"
#include "menu/MenueManager.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/engine/Engine.h"

namespace sky {

void JetSelection::OnWake() {
  // The first live panel keeps the instance; a later duplicate destroys its own node and never
  // registers.
  if (JetSelection* live = instance.Get(); live && live != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
}

void JetSelection::OnEnabled() {
  // The handler reaches the panel through a Ref it checks on each event, not through a bare this,
  // so an event that finds no panel is ignored.
  Ref<JetSelection> self(this);
  unlockToken_ = AdsPluginScript::OnJetUnlocked.Subscribe([self](std::string name) {
    if (JetSelection* p = self.Get()) p->OnJetUnlocked(name);
  });
}

void JetSelection::OnDisabled() { unlockToken_.Reset(); }

void JetSelection::OnFirstActivated() {
  BasePanel::OnFirstActivated();
  // The platform shows the helicopter the player flies from the moment the menu opens.
  if (DataHandler* data = DataHandler::Instance()) {
    const int saved = data->data.selectedHeliIndex;
    // A saved index may not match the list of models; out of range, the platform and
    // currentSelected stay as they were.
    if (saved >= 0 && saved < static_cast<int>(jets.size())) {
      currentSelected = saved;
      ShowModel(saved);
    }
  }
}

// Hides every model before showing one, so two are never left on together, and an index out of
// range leaves them all hidden.
void JetSelection::ShowModel(int index) {
  for (auto& m : jets)
    if (Node* n = m.Get()) n->SetActive(false);
  if (index >= 0 && index < static_cast<int>(jets.size()))
    if (Node* model = jets[static_cast<size_t>(index)].Get()) model->SetActive(true);
}

void JetSelection::OnJetUnlocked(const std::string& jetName) {
  JetSelectionButton* card = Card(currentSelected);
  if (card && card->GetNode().Name() != jetName)
    Log::Info("JetSelection: '{}' unlocked while '{}' is on show", jetName, card->GetNode().Name());
  RefreshCards();
  // Selects the card on show again, not the one named by the event, so that its buttons follow the
  // new state.
  SelectJet(currentSelected);
}

JetSelectionButton* JetSelection::Card(int i) const {
  return i >= 0 && i < static_cast<int>(jetButton.size()) ? jetButton[static_cast<size_t>(i)].Get() : nullptr;
}

void JetSelection::Open() {
  BasePanel::Open();
  DataHandler* data = DataHandler::Instance();
  auto catalogue = RuntimeResources::Instance();
  if (!data || !catalogue) return;
  selectedJet_Index = data->data.selectedHeliIndex;
  // The shorter list sets the limit: with 8 helicopters and 6 cards, only the first 6 get a card.
  for (size_t i = 0; i < catalogue->jets.size() && i < jetButton.size(); ++i) {
    JetSelectionButton* card = jetButton[i].Get();
    if (!card) continue;
    const std::string& name = catalogue->jets[i].jetName;
    // SelectJet, RefreshCards and PurchaseJet find the record by this name, so it has to be set
    // before any of them uses the card.
    card->GetNode().SetName(name);
    card->GetNode().SetActive(true);
    if (auto record = data->GetJetByID(name)) card->SetupButton(*record);
  }
  const LevelSelection* levels = LevelSelection::instance.Get();
  const JetType levelType = levels ? levels->LevelJetType() : JetType::All;
  if (levelType != JetType::All) {
    for (auto& ref : jetButton)
      if (JetSelectionButton* card = ref.Get()) card->GetNode().SetActive(false);
    for (size_t i = 0; i < jetButton.size(); ++i) {
      JetSelectionButton* card = jetButton[i].Get();
      if (!card) continue;
      // Outside the level flow the type does not matter: the cards come back and the saved
      // helicopter is the one selected.
      if (!data->comingFromLevels) {
        card->GetNode().SetActive(true);
        currentSelected = selectedJet_Index;
      } else if (card->jetType == levelType) {
        card->GetNode().SetActive(true);
        Log::Info("-----------selectionCheck");
        // Each match overwrites the one before: with matching cards at 1 and 3, card 3 ends up
        // selected. With no match the earlier selection stays.
        currentSelected = static_cast<int>(i);
      }
    }
  }
  if (Text* t = levelText.Get())
    t->text = data->comingFromLevels ? LevelLine(data->data.selectedChapterIndex, data->data.selectedLevelIndex, levelType)
                                     : std::string();
  SelectJet(currentSelected);
  if (SwipeJets* c = carousel.Get()) c->CentreOn(currentSelected, true);
}

std::string JetSelection::LevelLine(int chapter, int level, JetType type) {
  std::string kind = type == JetType::All ? "ANY HELICOPTER" : EnumNames<JetType>::names[static_cast<int>(type)];
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : kind) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Indices count from 0 but are shown from 1: chapter 0, level 4 with type All reads CHAPTER 1,
  // LEVEL 5, ANY HELICOPTER.
  return fmt::format("CHAPTER {}  \xC2\xB7  LEVEL {}  \xC2\xB7  {}", chapter + 1, level + 1, kind);
}

void JetSelection::Close() { BasePanel::Close(); }

void JetSelection::ChooseCard(int index) {
  // Choosing the current card again plays no sound, writes no save and does not move the carousel.
  if (index == currentSelected) return;
  SelectJet(index);
  if (SwipeJets* c = carousel.Get()) c->CentreOn(index, false);
}

void JetSelection::RefreshCards() {
  DataHandler* data = DataHandler::Instance();
  if (!data || !data->data.jets) return;
  const auto& saved = *data->data.jets;
  for (size_t i = 0; i < saved.size() && i < jetButton.size(); ++i) {
    JetSelectionButton* card = jetButton[i].Get();
    if (!card || !saved[i]) continue;
    if (auto record = data->GetJetByID(card->GetNode().Name())) card->SetupButton(*record);
  }
}

// Looking and choosing are one step: any helicopter can be put on show, but only an owned one
// becomes the saved selection. One not yet bought gets the purchase buttons instead of play.
void JetSelection::SelectJet(int index) {
  JetSelectionButton* card = Card(index);
  DataHandler* data = DataHandler::Instance();
  if (!card || !data) {
    Log::Error("JetSelection on {}: no helicopter card {}", GetNode().Path(), index);
    return;
  }
  if (SoundManager* s = SoundManager::instance.Get()) s->Play("button");
  ShowModel(index);
  for (auto& ref : jetButton)
    if (JetSelectionButton* b = ref.Get())
      if (Node* sel = b->selectionSprite.Get()) sel->SetActive(false);
  // Looked up afresh on every selection, since a reload of the save can replace the record
  // objects.
  jetData = data->GetJetByID(card->GetNode().Name());
  if (!jetData) {
    Log::Error("JetSelection on {}: no saved helicopter '{}'", GetNode().Path(), card->GetNode().Name());
    return;
  }
  const bool bought = jetData->bought;
  if (Node* n = selectJetButtton.Get()) n->SetActive(!data->comingFromLevels && bought);
  if (Node* n = playButton.Get()) n->SetActive(bought);
  if (Node* n = getJetButton.Get()) n->SetActive(!bought);
  if (Node* n = getJetByAdButton.Get()) n->SetActive(!bought);
  if (Node* n = card->selectionSprite.Get()) n->SetActive(bought);
  if (bought) {
    data->data.selectedJet = jetData;
    data->data.selectedHeliIndex = index;
    data->Save();
    RefreshCards();
  }
  currentSelected = index;
  auto catalogue = RuntimeResources::Instance();
  const JetInfo* info = catalogue ? catalogue->GetJetById(card->GetNode().Name()) : nullptr;
  if (Text* t = priceText.Get()) t->text = std::to_string(info ? info->jetPrice : 0);
  // Comes after the buttons are set, because it may hide the video button that was just shown for
  // a helicopter not yet bought.
  JetAdData(card->GetNode().Name());
}

void JetSelection::JetAdData(const std::string& jetName) {
  AdsPluginScript* ads = AdsPluginScript::instance.Get();
  if (ads) ads->rewardType = RewardType::jet;
  RewardedButton* button = buyWithAdBtn.Get();
  if (!button) return;
  // The counter key always carries the helicopter's name: a bare "jet" key would be shared by every one.
  button->rewardType = RewardType::jet;
  button->rewardString = RewardedButton::JetKey(jetName);
  auto catalogue = RuntimeResources::Instance();
  const JetInfo* info = catalogue ? catalogue->GetJetById(jetName) : nullptr;
  // Keeps the count at 1 or more: an adPrice of 3 asks for 3 videos, while 0 or an unknown
  // helicopter gives 1 and the button is hidden below.
  button->adsToReward = info && info->adPrice > 0 ? info->adPrice : 1;
  button->UpdateCount();
  if (ads) ads->currentRewarded = Ref<RewardedButton>(button);
  // A helicopter with no video price cannot be unlocked by videos.
  if (Node* n = getJetByAdButton.Get(); n && (!info || info->adPrice <= 0)) n->SetActive(false);
}

void JetSelection::PurchaseJet() {
  const int index = currentSelected;
  JetSelectionButton* card = Card(index);
  DataHandler* data = DataHandler::Instance();
  auto catalogue = RuntimeResources::Instance();
  if (!card || !data || !catalogue) return;
  const JetInfo* info = catalogue->GetJetById(card->GetNode().Name());
  // Holding the shared pointer keeps this record alive even after the save's own list has moved on
  // to new objects.
  std::shared_ptr<JetData> record = data->GetJetByID(card->GetNode().Name());
  if (!info || !record) {
    Log::Error("JetSelection on {}: cannot buy '{}': not in the catalogue or the save", GetNode().Path(),
               card->GetNode().Name());
    return;
  }
  if (record->bought) return;  // never paid for twice
  auto statics = Statics::Instance();
  const std::string cashId = statics ? statics->cash : std::string("cash");
  // The balance the data handler holds, not the menu's display: that may be a second old.
  cashInHand = data->GetData(cashId);
  // An exact balance is enough: with a price of 500, 500 in hand buys and 499 does not.
  if (cashInHand < info->jetPrice) {
    if (MenueManager* menu = MenueManager::instance.Get()) menu->EnoughCash();
    else MenueManager::OnNotEnoughCash.Invoke();
    return;
  }
  // The record object is replaced by the reload after the cash change, so flag it and pay in one save.
  record->unlocked = true;
  record->bought = true;
  data->DecreamentData(cashId, info->jetPrice);
  if (MenueManager* menu = MenueManager::instance.Get()) menu->ShowAccountData();
  RefreshCards();
  // The record now reads as bought, so this swaps the purchase buttons for play and makes the new
  // helicopter the saved selection.
  SelectJet(index);
  data->Save();
}

}  // namespace sky
