// The hangar panel: the helicopter cards and their 3D models on the platform, choosing, buying with cash and
// the video unlock. Opened from the main menu (free browsing) or from a level tap (only helicopters of the
// level's type are offered; the data handler's comingFromLevels tells them apart). One per menu scene,
// reached through `instance`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/RewardedButton.h"
#include "core/save/JetData.h"
#include "menu/JetSelectionButton.h"
#include "menu/SwipeJets.h"
#include "panels/BasePanel.h"
#include "platform/scene/Event.h"
#include "platform/ui/Text.h"

namespace sky {

class JetSelection final : public BasePanel {
 public:
  static inline Ref<JetSelection> instance;
  static constexpr const char* kVideoKeyPrefix = "jet_";  // + jetName: videos watched towards a helicopter

  std::vector<Ref<JetSelectionButton>> jetButton;  // one card per helicopter, in catalogue order
  std::vector<Ref<Node>> jets;                     // one 3D model per card, same order; the chosen one shown
  std::shared_ptr<JetData> jetData;                // the helicopter chosen on the panel
  int selectedJet_Index = 0;                       // the saved selection, read on open
  Ref<Node> selectJetButtton;
  Ref<Node> playButton;
  Ref<Node> getJetButton;
  Ref<Node> getJetByAdButton;
  int cashInHand = 0;
  int currentSelected = 0;
  Ref<SwipeJets> carousel;
  Ref<RewardedButton> buyWithAdBtn;  // the video unlock's counter, set up for the chosen helicopter
  Ref<Text> priceText;               // the buy button's price
  Ref<Text> levelText;               // under the title: the level the helicopter is chosen for

  static void Reflect(auto& r) {
    ReflectPanel(r);
    r.Field("jetButton", &JetSelection::jetButton);
    r.Field("jets", &JetSelection::jets);
    r.Field("selectedJet_Index", &JetSelection::selectedJet_Index);
    r.Field("selectJetButtton", &JetSelection::selectJetButtton);
    r.Field("playButton", &JetSelection::playButton);
    r.Field("getJetButton", &JetSelection::getJetButton);
    r.Field("getJetByAdButton", &JetSelection::getJetByAdButton);
    r.Field("currentSelected", &JetSelection::currentSelected).Min(0);
    r.Field("carousel", &JetSelection::carousel);
    r.Field("priceText", &JetSelection::priceText);
    r.Field("buyWithAdBtn", &JetSelection::buyWithAdBtn);
    r.Field("levelText", &JetSelection::levelText);
    r.Op("SelectJet", &JetSelection::SelectJet);
    r.Op("SelectCurrent", &JetSelection::SelectCurrent);
    r.Op("PurchaseJet", &JetSelection::PurchaseJet);
  }

  void OnWake();
  void OnEnabled();
  void OnDisabled();
  void OnFirstActivated() override;
  void Open() override;
  void Close() override;

  void SelectJet(int index);
  // The select button: chooses the card on show.
  void SelectCurrent() { SelectJet(currentSelected); }
  void PurchaseJet();
  // A card tapped or the carousel at rest on it: chooses it unless it is the chosen one already.
  void ChooseCard(int index);
  // "CHAPTER 1  ·  LEVEL 2  ·  FIGHTER" (a level of type All: "ANY HELICOPTER").
  static std::string LevelLine(int chapter, int level, JetType type);
  // A video unlock granted a helicopter: its card and the buttons show it owned.
  void OnJetUnlocked(const std::string& jetName);

 private:
  void RefreshCards();
  void JetAdData(const std::string& jetName);
  JetSelectionButton* Card(int i) const;
  void ShowModel(int index);
  EventToken unlockToken_;
};

}  // namespace sky
