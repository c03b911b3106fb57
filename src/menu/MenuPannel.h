// The main menu's panel navigator: a stack of open panels (last entry on top, each at most once, only the
// top one open). Forward opens the new panel before closing the one beneath; back closes the top and opens
// the one below again. It also answers the menu's three not-enough events with action lists set in the
// scene. One per menu scene, reached through `instance`.
#pragma once

#include <vector>

#include "panels/BasePanel.h"
#include "platform/scene/Event.h"

namespace sky {

class MenuPannel final : public BasePanel {
 public:
  static inline Ref<MenuPannel> instance;

  HandlerList NotEnoughCash;   // run when the menu reports too little cash
  HandlerList NotEnoughGold;   // ...too little gold
  HandlerList NotEnoughFuel;   // ...too little fuel
  std::vector<Ref<BasePanel>> panelQueue;  // the open panels, last on top; starts from the scene set-up

  static void Reflect(auto& r) {
    ReflectPanel(r);
    r.Field("NotEnoughCash", &MenuPannel::NotEnoughCash);
    r.Field("NotEnoughGold", &MenuPannel::NotEnoughGold);
    r.Field("NotEnoughFuel", &MenuPannel::NotEnoughFuel);
    r.Field("panelQueue", &MenuPannel::panelQueue);
    r.Op("AddQueue", &MenuPannel::AddQueueByPath);
    r.Op("RemoveQueue", &MenuPannel::RemoveQueue);
    r.Op("OnNotEnoughCash", &MenuPannel::OnNotEnoughCash);
    r.Op("OnNotEnoughGold", &MenuPannel::OnNotEnoughGold);
    r.Op("OnNotEnoughFuel", &MenuPannel::OnNotEnoughFuel);
  }

  void OnWake();
  void OnEnabled();
  void OnDisabled();

  void AddQueue(BasePanel* panel);
  void RemoveQueue();
  // The panel on top, or null.
  BasePanel* Top() const;
  // Content binds a button to a panel by the panel node's path under the menu's root ("Menu/Levels").
  void AddQueueByPath(std::string path);

  void OnNotEnoughCash() { NotEnoughCash.Invoke(); }
  void OnNotEnoughGold() { NotEnoughGold.Invoke(); }
  void OnNotEnoughFuel() { NotEnoughFuel.Invoke(); }

 private:
  void DropDeadEntries();
  EventToken cashToken_, goldToken_, fuelToken_;
};

}  // namespace sky
