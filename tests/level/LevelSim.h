// A Sim with the level flow's types, the test base scene up long enough for every sound source to exist, and
// the test gameplay scene started (3 frames: controller, HUD and mission manager; chapter and mission start;
// the mission's own first activation).
#pragma once

#include "core/DataHandler.h"
#include "core/PlayerRunTimeData.h"
#include "core/RegisterCoreFlowTypes.h"
#include "core/RuntimeResources.h"
#include "core/SoundManager.h"
#include "level/GameManager.h"
#include "heli/RegisterHeliCameraTypes.h"
#include "heli/RegisterHeliTypes.h"
#include "level/Mission.h"
#include "level/RegisterLevelTypes.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/input/InputTypes.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/RegisterUiTypes.h"
#include "support/AdsStandIn.h"
#include "support/Sim.h"
#include "LevelHudStandIn.h"
#include "LevelTestScene.h"

namespace sky::test {

inline void RegisterFlowTypes(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterInputTypes(r);
  RegisterRenderTypes(r);
  RegisterUiTypes(r);
  RegisterAnimTypes(r);
  RegisterAudioTypes(r);
  RegisterHeliTypes(r);
  RegisterCameraTypes(r);
  RegisterHeliCameraTypes(r);
  RegisterCoreTypes(r);
  RegisterCoreFlowTypes(r);
  AdsStandIn::RegisterType(r);
  RegisterLevelTypes(r);
  RegisterObjectiveTypes(r);
}

struct LevelSim {
  // The small level scenes use the test's stand-in HUD.
  Sim sim{[](TypeRegistry& r) {
    RegisterFlowTypes(r);
    // The name must match the component type that LevelJson gives its HUD node.
    r.Register<LevelHudStandIn>("LevelHudStandIn");
  }};

  // The order matters: the base scene brings up the data handler, the set-up is then written into
  // its data, and only after that is the gameplay scene loaded, so its chapter and mission start
  // with the chosen selection.
  explicit LevelSim(const LevelSetup& setup = {}) {
    sim.LoadJson(BaseJson(), "Base");
    sim.GameSeconds(2);
    GameData& d = data();
    d.selectedHeliIndex = setup.selectedHeli;
    d.selectedChapterIndex = setup.selectedChapter;
    d.selectedLevelIndex = setup.selectedLevel;
    // A selection outside the set-up's counts is still stored above, but has no saved level to
    // prepare: level 8 of 8 skips this block. The counts must not exceed what the saved state
    // holds, as saved() does not check its indices.
    if (setup.selectedChapter >= 0 && setup.selectedChapter < setup.chapters && setup.selectedLevel >= 0 &&
        setup.selectedLevel < setup.levels) {
      saved(setup.selectedChapter, setup.selectedLevel).l_cleared = setup.cleared;
      saved(setup.selectedChapter, setup.selectedLevel).stars = setup.storedStars;
    }
    sim.LoadJson(LevelJson(setup), "Envoirnment_b");
    sim.Frames(3);
  }

  GameManager& gm() { return *GameManager::instance.Get(); }
  LevelHudStandIn& hud() { return *sim.Get<LevelHudStandIn>("HUD"); }
  GameData& data() { return DataHandler::Instance()->data; }
  int Cash() { return DataHandler::Instance()->GetData("cash"); }
  int Gold() { return DataHandler::Instance()->GetData("gold"); }
  Mission& mission() { return *gm().TheMission(); }
  // Both the chapter array and the entry must be non-null, and c must be in range.
  ChapterData& chapter(int c) { return *(*data().chapters)[static_cast<size_t>(c)]; }
  LevelData& saved(int c, int l) { return *(*chapter(c).c_levels)[static_cast<size_t>(l)]; }
  PlayerRunTimeData& run() { return *PlayerRunTimeData::instance.Get(); }
  int CatalogueCash(int c, int l) { return RuntimeResources::Instance()->LevelCash(c, l); }
  // A path that is not found also gives false, so a false result alone does not prove that the
  // node exists.
  bool Active(const char* path) { return sim.Find(path) && sim.Find(path)->ActiveInHierarchy(); }
  // Gives -1 when the sound is not in the table or has no source, which keeps that case apart from
  // 0, a sound that is ready but has not been played.
  int Played(const char* sound) {
    Sound* s = SoundManager::instance.Get()->Find(sound);
    return s && s->source.Get() ? s->plays : -1;
  }
  float TimeScale() { return sim.time().TimeScale(); }
  // Confirms the briefing and lets the time scale apply.
  void Confirm() {
    hud().OnConfirmBreafing();
    sim.Frames(1);
  }
};

}  // namespace sky::test
