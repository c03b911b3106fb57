// A stand-in for the level flow, HUD, sounds and helicopter parts that records what the objectives ask of
// them, in order, as short strings ("sound checkpoint", "hud Progress on", ...).
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "objectives/ObjectiveWorld.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

// Answers the objectives' queries from public fields that a test sets directly, and appends a line
// to `calls` for each command it receives. Some commands also update a field, so a test can check
// either the resulting state or the exact sequence. Queries and node lookups leave no line in
// `calls`.
class RecordingObjectiveWorld : public ObjectiveWorld {
 public:
  // Tests match whole entries, such as "sound checkpoint", so changing a format string below
  // breaks them.
  std::vector<std::string> calls;
  Ref<Node> heli;   // the player's helicopter
  Ref<Node> water;  // its water effect
  Ref<Node> hook;   // its rescue hook
  bool completed = false;
  bool ended = false;
  bool wantedSpot = false;
  bool filling = false;
  int stars = 0;
  int pickUps = 0;
  int chapter = 0;
  int level = 0;

  void CompleteLevel() override {
    calls.push_back("complete");
    // Completing also ends the level; nothing here resets either flag.
    completed = ended = true;
  }
  void SetWantedSpot(bool inside) override {
    // fmt writes a bool as a word, giving "wantedSpot true", unlike the on/off of the HUD entries.
    calls.push_back(fmt::format("wantedSpot {}", inside));
    wantedSpot = inside;
  }
  bool LevelCompleted() const override { return completed; }
  bool LevelEnded() const override { return ended; }
  Node* PlayerHeli() const override { return heli.Get(); }
  void CollectStar(int n) override {
    calls.push_back(fmt::format("star {}", n));
    // Sums the values passed, not the calls: 2 then 3 leaves 5.
    stars += n;
  }
  void AddRunBonus(int coins, float exp) override { calls.push_back(fmt::format("bonus {} {}", coins, exp)); }
  int SelectedChapter() const override { return chapter; }
  int SelectedLevel() const override { return level; }
  void SetHudShown(HudScreen screen, bool shown) override {
    // Indexed by the enum's value, so the order must match HudScreen and a value above 3 would
    // read past the end.
    static const char* names[] = {"Tutorial", "FireFight", "Progress", "GamePlay"};
    calls.push_back(fmt::format("hud {} {}", names[int(screen)], shown ? "on" : "off"));
  }
  void SetProgressFilling(bool on) override {
    calls.push_back(fmt::format("filling {}", on));
    filling = on;
  }
  void GoHome() override { calls.push_back("home"); }
  void AddPickUp() override {
    calls.push_back("pickup");
    ++pickUps;
  }
  void PlaySound(std::string_view name) override { calls.push_back(fmt::format("sound {}", name)); }
  // Matches by identity: a child of the helicopter, such as its hook, yields null.
  Node* HeliOf(Node& node) const override { return &node == heli.Get() ? heli.Get() : nullptr; }
  Node* WaterOf(Node& h) const override { return &h == heli.Get() ? water.Get() : nullptr; }
  Node* HookOf(Node& h) const override { return &h == heli.Get() ? hook.Get() : nullptr; }
  void PlayEffect(Node& effect, bool play) override {
    calls.push_back(fmt::format("effect {} {}", effect.Name(), play ? "play" : "stop"));
  }
  void FireAnimatorTrigger(Node& animated, std::string_view trigger) override {
    calls.push_back(fmt::format("anim {} {}", animated.Name(), trigger));
  }
};

}  // namespace sky
