/*
 * Runs the stack of open panels and relays the three shortage events to the scene's action lists.
 * AddQueue and RemoveQueue first purge entries whose panel is gone, then open and close panels
 * around the change. The event subscriptions last from enable to disable.
 */
#include "menu/MenuPannel.h"

#include <algorithm>

#include "menu/MenueManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace sky {

void MenuPannel::OnWake() {
  if (MenuPannel* live = instance.Get(); live && live != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
}

void MenuPannel::OnEnabled() {
  Ref<MenuPannel> self(this);
  cashToken_ = MenueManager::OnNotEnoughCash.Subscribe([self] {
    if (MenuPannel* p = self.Get()) p->OnNotEnoughCash();
  });
  goldToken_ = MenueManager::OnNotEnoughGold.Subscribe([self] {
    if (MenuPannel* p = self.Get()) p->OnNotEnoughGold();
  });
  fuelToken_ = MenueManager::OnNotEnoughFuel.Subscribe([self] {
    if (MenuPannel* p = self.Get()) p->OnNotEnoughFuel();
  });
}

void MenuPannel::OnDisabled() {
  cashToken_.Reset();
  goldToken_.Reset();
  fuelToken_.Reset();
}

void MenuPannel::DropDeadEntries() {
  std::erase_if(panelQueue, [](const Ref<BasePanel>& p) { return p.Get() == nullptr; });
}

// Skips dead entries without removing them, as it may run between purges.
BasePanel* MenuPannel::Top() const {
  for (auto it = panelQueue.rbegin(); it != panelQueue.rend(); ++it)
    if (BasePanel* p = it->Get()) return p;
  return nullptr;
}

void MenuPannel::AddQueue(BasePanel* panel) {
  if (!panel) {
    Log::Warn("MenuPannel on {}: AddQueue without a panel", GetNode().Path());
    return;
  }
  DropDeadEntries();
  // A panel already in the stack is not raised: with A, B and C open, adding A leaves C on top.
  if (std::ranges::any_of(panelQueue, [panel](const Ref<BasePanel>& p) { return p.Get() == panel; })) return;
  BasePanel* below = Top();
  panel->Open();  // the new panel opens before the old one closes
  if (below) below->Close();
  panelQueue.push_back(Ref<BasePanel>(panel));
}

void MenuPannel::RemoveQueue() {
  DropDeadEntries();
  if (panelQueue.empty()) return;
  // Not null here, because the purge above removed the dead entries.
  BasePanel* top = panelQueue.back().Get();
  panelQueue.pop_back();
  top->Close();
  // The panel beneath goes through its full Open again, so whatever it refreshes there is current.
  if (BasePanel* next = Top()) next->Open();
}

void MenuPannel::AddQueueByPath(std::string path) {
  Node* root = &GetNode();
  while (root->Parent()) root = root->Parent();
  // Under a root named Menu, "Menu/Levels" is tried as it stands, then as "Levels".
  Node* target = root->Name() == path ? root : root->FindChild(path);
  if (!target) {
    const std::string prefix = root->Name() + "/";
    if (path.starts_with(prefix)) target = root->FindChild(std::string_view(path).substr(prefix.size()));
  }
  BasePanel* panel = target ? target->Get<BasePanel>() : nullptr;
  if (!panel) {
    Log::Error("MenuPannel on {}: no panel at '{}'", GetNode().Path(), path);
    return;
  }
  AddQueue(panel);
}

}  // namespace sky
