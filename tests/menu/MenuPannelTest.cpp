// The menu's panel stack: forward, back, one panel on top, and the not-enough events reaching the scene's
// action lists only while the navigator is enabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MenuPannel.h"
#include "menu/MenueManager.h"
#include "menu/RegisterMenuTypes.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RegisterUiTypes.h"
#include "support/Sim.h"

namespace sky {
namespace {

class Recorder : public Component {
 public:
  static void Reflect(auto& r) { r.Op("Note", &Recorder::Note); }
  void Note(std::string what) { Sim::Record(what); }
};

void RegisterTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterMenuTypes(r);
  r.Register<Recorder>("Recorder");
}

std::string Panel(const char* name) {
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "UiRect"},
    {"type": "OpacityGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}, {"type": "BasePanel"}]})";
}

// The navigator starts with Main on the stack (open), as the menu scene sets it up.
const std::string kScene = R"({"nodes": [{"id": 9, "name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"name": "Nav", "components": [{"type": "UiRect"}, {"type": "OpacityGroup"},
      {"type": "MenuPannel", "panelQueue": [{"path": "Menu/Main"}],
       "NotEnoughCash": [{"node": {"ref": 9}, "component": "Recorder", "op": "Note", "arg": "cash"}],
       "NotEnoughGold": [{"node": {"ref": 9}, "component": "Recorder", "op": "Note", "arg": "gold"}],
       "NotEnoughFuel": [{"node": {"ref": 9}, "component": "Recorder", "op": "Note", "arg": "fuel"}]}]},
    )" + Panel("Main") + "," + Panel("Levels") + "," + Panel("Hangar") + "]}]}";

struct NavSim {
  Sim sim{RegisterTypes};
  NavSim() {
    sim.LoadJson(kScene);
    sim.Frames(1);
    panel("Main")->Open();
  }
  MenuPannel& nav() { return *MenuPannel::instance.Get(); }
  BasePanel* panel(const std::string& name) { return sim.Get<BasePanel>("Menu/" + name); }
  // The stack as names, bottom first, and which panels are open.
  std::string Stack() {
    std::string s;
    for (auto& p : nav().panelQueue) s += (s.empty() ? "" : ",") + p.Get()->GetNode().Name();
    return s;
  }
  std::string Open() {
    std::string s;
    for (const char* n : {"Main", "Levels", "Hangar"})
      if (panel(n)->active) s += (s.empty() ? "" : ",") + std::string(n);
    return s;
  }
};

TEST(MenuPannel, StackOperations) {
  struct Row {
    const char* op;    // "add X", "back"
    const char* stack;
    const char* open;
  };
  // one row per operation, applied in order
  const Row rows[] = {
      {"add Levels", "Main,Levels", "Levels"},          // the new panel opens, the one beneath closes
      {"add Levels", "Main,Levels", "Levels"},          // already on the stack: nothing reopens or closes
      {"add Hangar", "Main,Levels,Hangar", "Hangar"},   // a level tap: levels close, hangar opens
      {"back", "Main,Levels", "Levels"},                // back from the hangar reopens the levels
      {"back", "Main", "Main"},
      {"back", "", ""},                                 // back with one panel leaves nothing open
      {"back", "", ""},                                 // back on an empty stack does nothing
      {"add Hangar", "Hangar", "Hangar"},
  };
  NavSim s;
  for (const Row& row : rows) {
    const std::string op = row.op;
    if (op == "back") s.nav().RemoveQueue();
    else s.nav().AddQueue(s.panel(op.substr(4)));
    s.sim.Frames(1);
    EXPECT_EQ(s.Stack(), row.stack) << op;
    EXPECT_EQ(s.Open(), row.open) << op;
  }
}

TEST(MenuPannel, ContentBindsPanelsByPathAndReportsAMissingOne) {
  NavSim s;
  s.nav().AddQueueByPath("Menu/Levels");
  EXPECT_EQ(s.Stack(), "Main,Levels");
  s.nav().AddQueueByPath("Levels");  // a path under the menu's root works too; already there
  EXPECT_EQ(s.Stack(), "Main,Levels");
  s.nav().AddQueueByPath("Menu/Nowhere");
  EXPECT_EQ(s.Stack(), "Main,Levels");
}

TEST(MenuPannel, NotEnoughEventsRunTheSceneActionsOnlyWhileEnabled) {
  NavSim s;
  MenueManager::OnNotEnoughCash.Invoke();
  MenueManager::OnNotEnoughGold.Invoke();
  MenueManager::OnNotEnoughFuel.Invoke();
  EXPECT_EQ(Sim::TakeRecord(), (std::vector<std::string>{"cash", "gold", "fuel"}));
  s.nav().SetEnabled(false);
  MenueManager::OnNotEnoughFuel.Invoke();
  EXPECT_EQ(Sim::TakeRecord(), std::vector<std::string>{});
  EXPECT_EQ(MenueManager::OnNotEnoughFuel.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace sky
