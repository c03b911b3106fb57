// The level-flow test scenes with the real HUD in place of the level's stand-in: widgets for every screen
// (engine and sound toggles, progress bar with its fill and panel, three stars, camera knob, pause, tutorial and
// fire-fight hint), and the gauges on the gameplay screen. Three frames start the level as in the level tests.
#pragma once

#include <string>

#include "LevelSim.h"
#include "LevelTestScene.h"
#include "support/AdsStandIn.h"
#include "hud/AltitudeMeter.h"
#include "hud/RegisterHudTypes.h"
#include "hud/SpeedoMeter.h"
#include "hud/UI_Manager.h"

namespace sky::test {

// Puts a level with the full HUD into a running state for a test and gives short access to its
// parts. The type registration here feeds the engine instance that HudSim owns; its constructor
// loads the base scene, writes the chosen level into the shared saved data, then loads level JSON
// whose HUD node has been replaced. The accessors look up singletons and scene paths afresh on
// each call, so they need a constructed HudSim whose level scene is still loaded.
inline void RegisterHudTestTypes(TypeRegistry& r) {
  RegisterFlowTypes(r);
  RegisterHudTypes(r);
}

// The result is a fragment, not a whole document: one node followed by a comma, ready to sit in a
// node list ahead of another node. Each ref number must match the id of a node in this text, so
// renumbering a node means changing its refs too.
inline std::string HudNode() {
  return R"({"id": 10, "name": "HUD", "components": [
      {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}, {"type": "UiRect"},
      {"type": "UI_Manager", "gamePlay_UI": {"ref": 11}, "Breafing_UI": {"ref": 12}, "timer_UI": {"ref": 13},
       "gameOver_UI": {"ref": 14}, "pause_UI": {"ref": 15}, "tutorial_UI": {"ref": 16},
       "fireFightUI": {"ref": 17}, "progressUI": {"ref": 18},
       "isEngine": {"ref": 601}, "sound": {"ref": 602}, "progressSlider": {"ref": 603},
       "brefingText": {"ref": 605}, "timerText": {"ref": 606}, "cashEarnedText": {"ref": 607},
       "coinEarnedText": {"ref": 608}, "camKnob": {"ref": 609}, "knobRot": [[0, 0, 0], [0, 0, 90], [0, 0, 180]],
       "stars": [{"ref": 621}, {"ref": 622}, {"ref": 623}]}],
     "children": [
       {"id": 11, "name": "GamePlay", "components": [{"type": "UiRect"}], "children": [
         {"id": 601, "name": "Engine", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Toggle", "isOn": false}]},
         {"id": 602, "name": "Sound", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Toggle", "isOn": true}]},
         {"id": 603, "name": "Progress", "components": [{"type": "UiRect"},
           {"type": "Slider", "maxValue": 100, "fillRect": {"ref": 604}}], "children": [
           {"id": 604, "name": "Fill", "components": [{"type": "UiRect"}, {"type": "Image"}]}]},
         {"id": 609, "name": "Knob", "components": [{"type": "UiRect"}]},
         {"name": "Altimeter", "components": [{"type": "UiRect"}, {"type": "AltitudeMeter", "arrow": {"ref": 610},
           "altitudeTxt": {"ref": 611}}], "children": [
           {"id": 610, "name": "Needle", "components": [{"type": "UiRect"}]},
           {"id": 611, "name": "Value", "components": [{"type": "UiRect"}, {"type": "Text"}]}]},
         {"name": "Speedo", "components": [{"type": "UiRect"}, {"type": "SpeedoMeter", "maxSpeed": 50,
           "minSpeedArrowAngle": 120, "maxSpeedArrowAngle": -120, "arrow": {"ref": 612}, "speedLabel": {"ref": 613}}],
          "children": [
           {"id": 612, "name": "Needle", "components": [{"type": "UiRect"}]},
           {"id": 613, "name": "Value", "components": [{"type": "UiRect"}, {"type": "Text"}]}]}]},
       {"id": 12, "name": "Briefing", "active": false, "components": [{"type": "UiRect"}], "children": [
         {"id": 605, "name": "Text", "components": [{"type": "UiRect"}, {"type": "Text"}]}]},
       {"id": 13, "name": "Timer", "active": false, "components": [{"type": "UiRect"}], "children": [
         {"id": 606, "name": "Text", "components": [{"type": "UiRect"}, {"type": "Text"}]}]},
       {"id": 15, "name": "Pause", "active": false, "components": [{"type": "UiRect"}]},
       {"id": 16, "name": "Tutorial", "active": false, "components": [{"type": "UiRect"}]},
       {"id": 17, "name": "FireFight", "active": false, "components": [{"type": "UiRect"}]},
       {"id": 18, "name": "ProgressPanel", "active": false, "components": [{"type": "UiRect"}]},
       {"id": 14, "name": "GameOver", "active": false, "components": [{"type": "UiRect"}], "children": [
         {"name": "Failed", "active": false, "components": [{"type": "UiRect"}]},
         {"name": "Completed", "active": false, "components": [{"type": "UiRect"}], "children": [
           {"id": 607, "name": "Cash", "components": [{"type": "UiRect"}, {"type": "Text"}]},
           {"id": 608, "name": "Coins", "components": [{"type": "UiRect"}, {"type": "Text"}]},
           {"id": 621, "name": "Star0", "active": false, "components": [{"type": "UiRect"}]},
           {"id": 622, "name": "Star1", "active": false, "components": [{"type": "UiRect"}]},
           {"id": 623, "name": "Star2", "active": false, "components": [{"type": "UiRect"}]}]}]}]},
    )";
}

// The level test scene with its stand-in HUD node swapped for HudNode().
inline std::string HudLevelJson(const LevelSetup& setup) {
  std::string json = LevelJson(setup);
  // Both searches match exact text, so the spacing and key order here must agree with what
  // LevelJson writes.
  const size_t from = json.find(R"({"id": 10, "name": "HUD")");
  const size_t to = json.find(R"({"id": 20, "name": "Heli")");
  if (from == std::string::npos || to == std::string::npos) return json;
  // Everything from the HUD marker up to the helicopter marker is dropped, so the HUD must come
  // first and any node between the two would vanish. The comma ending HudNode() separates it from
  // the helicopter node.
  return json.substr(0, from) + HudNode() + json.substr(to);
}

struct HudSim {
  // Built before the constructor body runs, so the HUD types are registered before any scene JSON
  // names them.
  Sim sim{RegisterHudTestTypes};

  explicit HudSim(const LevelSetup& setup = {}) {
    sim.LoadJson(BaseJson(), "Base");
    // The base scene gets two seconds of game time before the data handler is used and the level
    // loaded.
    sim.GameSeconds(2);
    GameData& d = DataHandler::Instance()->data;
    // Both indexes must exist in the loaded chapters, because the stars assignment subscripts with
    // them. They are set before the level scene loads, so its objects find the selection in place.
    d.selectedChapterIndex = setup.selectedChapter;
    d.selectedLevelIndex = setup.selectedLevel;
    (*(*(*d.chapters)[size_t(setup.selectedChapter)]->c_levels)[size_t(setup.selectedLevel)]).stars =
        setup.storedStars;
    sim.LoadJson(HudLevelJson(setup), "Envoirnment_b");
    sim.Frames(3);
  }

  UI_Manager& hud() { return *UI_Manager::instance.Get(); }
  GameManager& gm() { return *GameManager::instance.Get(); }
  AdsStandIn& ads() { return *sim.Get<AdsStandIn>("Ads"); }
  DataHandler& handler() { return *DataHandler::Instance(); }
  // A path that finds no node also gives false, so a misspelt path passes a test that expects
  // something hidden.
  bool Active(const char* path) { return sim.Find(path) && sim.Find(path)->ActiveInHierarchy(); }
  // Gives -1 when the sound is unknown or has no audio source, which keeps that case apart from 0,
  // a usable sound with no plays counted.
  int Played(const char* sound) {
    Sound* s = SoundManager::instance.Get()->Find(sound);
    return s && s->source.Get() ? s->plays : -1;
  }
  float TimeScale() { return sim.time().TimeScale(); }
  float Step() { return sim.time().FixedDeltaTime(); }
  // HudNode() sets this slider's maximum to 100, so a half-full bar has the value 50, not 0.5.
  Slider& bar() { return *sim.Get<Slider>("HUD/GamePlay/Progress"); }
};

}  // namespace sky::test
